// Every command of the page goes through here: a rejection becomes an `IpcError`, is written to
// the browser console (only there) and is thrown again.
import { IpcError } from "./ipc-error";

export async function callCommand<T = unknown>(call: Promise<unknown>): Promise<T> {
  try {
    return (await call) as T;
  } catch (rejection) {
    const error = new IpcError(rejection);
    console.error("[IPC Error]", error);
    throw error;
  }
}
