// Every command of the page goes through here: a rejection becomes an `IpcError`, is written to
// the browser console (only there) and is thrown again. The answer keeps the type the generated
// binding gives it, which is the shape the core writes.
import { IpcError } from "./ipc-error";

export async function callCommand<T>(call: Promise<T>): Promise<T> {
  try {
    return await call;
  } catch (rejection) {
    const error = new IpcError(rejection);
    console.error("[IPC Error]", error);
    throw error;
  }
}
