import { describe, expect, it } from "vitest";

import type { Channel } from "../ipc/bridge.js";
import { createAnalysisRecord } from "./analysis-frame";
import { subscribeAnalysis, type AnalysisCommands } from "./subscribe-analysis";

const flush = () => new Promise((resolve) => setTimeout(resolve, 0));

/** Commands whose answers the test settles, with every call and the channel's state recorded. */
function commands({ subscribeFails = false, unsubscribeFails = false } = {}) {
  const log: string[] = [];
  let answer: (id: number) => void = () => {};
  let deliver: (message: unknown) => void = () => {};
  const fake: AnalysisCommands = {
    openChannel: (onFrame) => {
      const channel = { onmessage: onFrame, close: () => log.push("close") } as unknown as Channel;
      deliver = (message) => channel.onmessage?.(message as Uint8Array);
      return channel;
    },
    subscribe: (_channel, fps, waveform) => {
      log.push(`subscribe ${fps} ${waveform}`);
      return subscribeFails ? Promise.reject(new Error("no engine")) : new Promise<number>((resolve) => (answer = resolve));
    },
    unsubscribe: (id) => {
      log.push(`unsubscribe ${id}`);
      return unsubscribeFails ? Promise.reject(new Error("gone")) : Promise.resolve(null);
    },
  };
  return { fake, log, answer: (id: number) => answer(id), deliver: (message: unknown) => deliver(message) };
}

const validFrame = () => {
  const bytes = new Uint8Array(57);
  bytes[0] = 1;
  bytes[8] = 48;
  bytes[9] = 77;
  return bytes;
};

describe("subscribeAnalysis", () => {
  it("hands only valid frames on, and stops once, unsubscribing the answered id", async () => {
    const { fake, log, answer, deliver } = commands();
    const seen: number[] = [];
    const stop = subscribeAnalysis({ fps: 60 }, createAnalysisRecord(), (record) => seen.push(record.bands[0] as number), fake);
    answer(7);
    await flush();
    deliver(new Uint8Array(3));
    deliver(validFrame());
    expect(seen).toEqual([77]);
    stop();
    stop();
    deliver(validFrame());
    expect(seen).toEqual([77]);
    await flush();
    expect(log).toEqual(["subscribe 60 false", "close", "unsubscribe 7"]);
  });

  it("unsubscribes an id that arrives after the stop, as soon as it arrives", async () => {
    const { fake, log, answer } = commands();
    const stop = subscribeAnalysis({ fps: 30, waveform: true }, createAnalysisRecord(), () => {}, fake);
    stop();
    expect(log).toEqual(["subscribe 30 true", "close"]);
    answer(9);
    await flush();
    expect(log).toEqual(["subscribe 30 true", "close", "unsubscribe 9"]);
  });

  it("ignores the failures of both commands", async () => {
    const failing = commands({ subscribeFails: true });
    const stop = subscribeAnalysis({ fps: 30 }, createAnalysisRecord(), () => {}, failing.fake);
    await flush();
    stop();
    expect(failing.log).toEqual(["subscribe 30 false", "close"]);

    const refused = commands({ unsubscribeFails: true });
    const stopRefused = subscribeAnalysis({ fps: 30 }, createAnalysisRecord(), () => {}, refused.fake);
    refused.answer(3);
    await flush();
    stopRefused();
    await flush();
    expect(refused.log).toEqual(["subscribe 30 false", "close", "unsubscribe 3"]);
  });
});
