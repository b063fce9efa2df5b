// One analysis stream: a channel handed to `analysis_subscribe`, every valid frame decoded into
// the caller's record, and a stop that silences the channel and ends the subscription, at once
// when its id is known or as soon as the answer brings it. The page draws its resting picture
// when either command fails, so their errors are ignored.
import { Channel } from "../ipc/bridge.js";
import { callCommand } from "../ipc/call-command";
import { commandBindings } from "../ipc/generated/command-bindings";
import { decodeAnalysisFrame, type AnalysisRecord } from "./analysis-frame";

export interface AnalysisStreamOptions {
  fps: number;
  waveform?: boolean;
}

/** The two commands of a stream, replaceable in tests. */
export interface AnalysisCommands {
  subscribe: (channel: Channel, fps: number, waveform: boolean) => Promise<number>;
  unsubscribe: (id: number) => Promise<unknown>;
  openChannel: (onFrame: (message: unknown) => void) => Channel;
}

export const coreAnalysisCommands: AnalysisCommands = {
  subscribe: (channel, fps, waveform) => callCommand(commandBindings.analysisSubscribe(channel, fps, waveform)),
  unsubscribe: (id) => callCommand(commandBindings.analysisUnsubscribe(id)),
  openChannel: (onFrame) => new Channel(onFrame),
};

export type StopAnalysis = () => void;

export function subscribeAnalysis(
  options: AnalysisStreamOptions,
  target: AnalysisRecord,
  onFrame: (record: AnalysisRecord, hasWaveform: boolean) => void,
  commands: AnalysisCommands = coreAnalysisCommands,
): StopAnalysis {
  let stopped = false;
  let id: number | null = null;
  const channel = commands.openChannel((message) => {
    if (stopped) return;
    const decoded = decodeAnalysisFrame(message, target);
    if (decoded.valid) onFrame(target, decoded.waveform);
  });
  const unsubscribe = (known: number) => void commands.unsubscribe(known).catch(() => {});
  commands.subscribe(channel, options.fps, options.waveform ?? false).then(
    (answered) => {
      id = answered;
      if (stopped) unsubscribe(answered);
    },
    () => {},
  );
  return () => {
    if (stopped) return;
    stopped = true;
    channel.onmessage = undefined;
    channel.close();
    if (id !== null) unsubscribe(id);
  };
}
