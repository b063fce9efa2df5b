// A stand-in for the core behind the page's bridge. It defines `__ZUNO_IPC__` with exactly the
// shell's shape (a frozen object on a non-writable, non-configurable property), so the product
// runs against it unchanged, and gives tests a scenario API: replies from an in-memory state,
// rejections, replies held until released, a call log, events and channel frames.
import type { CommandName, CommandWire } from "../../ipc/generated/command-bindings";
import type { AppError, PlaySource, RestoreReportDto, UpdateStatusDto } from "../../ipc/generated/wire-types";
import type { ScriptedPreview } from "./backups";
import type { ScriptedImport } from "./playlists";
import type { ScriptedThemeImport } from "./themes";
import { FakeCommandError } from "./command-error";
import { defaultHandlers, type AnyCommandHandler } from "./handlers";
import { seedFakeQueue } from "./queue";
import { defaultFakeState, type FakeState } from "./records";
import { announceStatus, fakeUpdater, updaterHandlers, type FakeUpdater } from "./updater";

/** A rejected command's wire error, as the core writes it. */
export type WireError = AppError;

export interface CallRecord {
  command: string;
  args: Record<string, unknown>;
}

export interface EventMessage {
  event: string;
  payload: unknown;
}

/** Whether an event sent with a reply reaches the page before or after the reply settles. */
export type DeliveryOrder = "reply-first" | "event-first";

type Outcome = { ok: true; value: unknown } | { ok: false; error: WireError | string };

interface Held {
  command: string;
  settle: () => void;
}

export interface ZunoBridge {
  invoke(command: string, args?: Record<string, unknown>): Promise<unknown>;
  listen(event: string, handler: (message: EventMessage) => void): () => void;
  unlisten(event: string, handler: (message: EventMessage) => void): void;
  openChannel(onFrame: (frame: Uint8Array) => void): number;
  closeChannel(id: number): boolean;
  event(event: string, payload: unknown): void;
  frames(id: number, frames: string[]): void;
}

/** Runs a function one task later, as the shell settles a reply after posting it. */
export type Scheduler = (run: () => void) => void;

// The default handlers by name, their types erased for the table a scenario changes.
const defaultTable: ReadonlyMap<string, AnyCommandHandler> = new Map(Object.entries(defaultHandlers));

// A reply given as a function of the arguments (a wire answer is never a function).
const isAnswerFunction = (value: unknown): value is { answer(args: Record<string, unknown>): unknown }["answer"] =>
  typeof value === "function";

const timerTask: Scheduler = (run) => setTimeout(run, 0);

function decodeBase64(text: string): Uint8Array {
  const binary = atob(text);
  const bytes = new Uint8Array(binary.length);
  for (let i = 0; i < binary.length; i++) bytes[i] = binary.charCodeAt(i);
  return bytes;
}

export class FakeCore {
  readonly state: FakeState;
  readonly calls: CallRecord[] = [];
  /** Commands that no handler answered and that the test did not expect. */
  readonly unexpected: string[] = [];
  readonly bridge: ZunoBridge;

  private readonly handlers = new Map<string, AnyCommandHandler>(defaultTable);
  private readonly outcomes = new Map<string, Outcome>();
  private readonly holds = new Set<string>();
  private readonly delays = new Map<string, number>();
  private readonly held: Held[] = [];
  // The shell asks every page for the update status; a core without an updater has no answer.
  private readonly expectedUnhandled = new Set<string>(["update_status"]);
  private readonly withReply = new Map<string, { message: EventMessage; order: DeliveryOrder }>();
  private readonly listeners = new Map<string, Set<(message: EventMessage) => void>>();
  private readonly channels = new Map<number, (frame: Uint8Array) => void>();
  private nextChannel = 1;

  constructor(
    state: FakeState = defaultFakeState(),
    private readonly nextTask: Scheduler = timerTask,
  ) {
    this.state = state;
    this.bridge = this.makeBridge();
  }

  /**
   * Answers `command` with `value` from now on, or with what `answer` gives for the arguments;
   * both typed by the command's generated binding, so a scenario answers only what the core writes.
   */
  reply<N extends CommandName>(command: N, value: CommandWire[N]["answer"] | ((args: CommandWire[N]["args"]) => CommandWire[N]["answer"])): void {
    this.outcomes.delete(command);
    const answer: AnyCommandHandler = isAnswerFunction(value) ? (_s, args) => value(args) : () => value;
    this.handlers.set(command, answer);
  }

  /** Rejects `command` with the wire error object or a plain text from now on. */
  reject(command: CommandName, error: WireError | string): void {
    this.outcomes.set(command, { ok: false, error });
  }

  /** Answers `command` from the state again, as before the test's reply or rejection. */
  restore(command: string): void {
    this.outcomes.delete(command);
    const handler = defaultTable.get(command);
    if (handler) this.handlers.set(command, handler);
    else this.handlers.delete(command);
  }

  /** Keeps the replies of `command` until `release` is called. */
  hold(command: string): void {
    this.holds.add(command);
  }

  /** Settles the held replies of `command` (all of them when none is named), in call order. */
  release(command?: string): number {
    if (command) this.holds.delete(command);
    else this.holds.clear();
    const due = this.held.filter((h) => !command || h.command === command);
    for (const h of due) {
      this.held.splice(this.held.indexOf(h), 1);
      h.settle();
    }
    return due.length;
  }

  /** Settles every reply of `command` `ms` after its call from now on, as a busy core would
   * (0 answers at once again). The answer is read when it settles, not when the call came. */
  slow(command: string, ms: number): void {
    if (ms > 0) this.delays.set(command, ms);
    else this.delays.delete(command);
  }

  /** `command` may go unanswered ("Command X not found") without failing the test. */
  expectUnhandled(command: string): void {
    this.expectedUnhandled.add(command);
  }

  /** Sends `event` with every reply of `command`, before or after the reply settles. */
  emitWithReply(command: string, event: string, payload: unknown, order: DeliveryOrder): void {
    this.withReply.set(command, { message: { event, payload }, order });
  }

  /** Queues the answers of the next folder dialogs: a path, or null to cancel. */
  answerFolderDialog(answers: (string | null)[]): void {
    this.state.libraryFolders.folderDialog.push(...answers);
  }

  /** Queues the answers of the next backup open dialogs: a preview (the token is the fake's), or null to cancel. */
  answerBackupDialog(answers: (ScriptedPreview | null)[]): void {
    this.state.backups.openDialog.push(...answers);
  }

  /** Queues the answers of the next playlist file open dialogs: a file (the token is the fake's), or null to cancel. */
  answerImportDialog(answers: (ScriptedImport | null)[]): void {
    this.state.playlists.files.openDialog.push(...answers);
  }

  /** The token that was waiting at each `playlist_import_discard`, in order (null: none). */
  importDiscards(): (number | null)[] {
    return [...this.state.playlists.files.discards];
  }

  /** Queues the answers of the next theme file open dialogs: a file (the token is the fake's), or null to cancel. */
  answerThemeImportDialog(answers: (ScriptedThemeImport | null)[]): void {
    this.state.themes.importDialog.push(...answers);
  }

  /** Queues the answers of the next theme export dialogs (false: cancelled). */
  answerThemeExportDialog(answers: boolean[]): void {
    this.state.themes.exportDialog.push(...answers);
  }

  /** The token that was waiting at each `theme_import_discard`, in order (null: none). */
  themeImportDiscards(): (number | null)[] {
    return [...this.state.themes.discards];
  }

  /** What the next restores of a waiting backup answer. */
  setRestoreReport(report: RestoreReportDto): void {
    this.state.backups.report = report;
  }

  /** Fills the queue with one entry per track id (entries "e1", "e2", …), the one at
   * `currentIndex` current, without telling the page. */
  seedQueue(trackIds: number[], currentIndex: number, source: PlaySource | null = null): void {
    seedFakeQueue(this.state, trackIds, currentIndex, source);
    const current = trackIds[currentIndex];
    if (current !== undefined) this.state.engineState = { ...this.state.engineState, currentTrackId: current, status: "paused" };
  }

  /** Replaces the output devices `list_output_devices` answers and announces them, as the core
   * does when it sees the set change. */
  setOutputDevices(devices: FakeState["devices"]): void {
    this.state.devices = devices;
    this.emit("audio:devices-changed", devices);
  }

  /** Holds these settings as the core's own from now on: `get_settings` answers them as
   * commands change them (a reply a scenario set for it is dropped). */
  setSettings(settings: FakeState["settings"]): void {
    this.state.settings = settings;
    this.restore("get_settings");
  }

  /** Scripts the answers of the next online confirmation windows (true: yes), each given
   * `delayMs` after its call, as a user reading the window would. */
  answerOnlineConsent(answers: boolean[], delayMs = 0): void {
    this.state.onlineAccess.consent.push(...answers);
    this.slow("online_enable", delayMs);
    this.slow("online_enable_background", delayMs);
  }

  /** Sets what `online_status` and `global_shortcuts_status` report beside the settings. */
  setOnlineAccess(change: Partial<Omit<FakeState["onlineAccess"], "consent">>): void {
    Object.assign(this.state.onlineAccess, change);
  }

  /** Gives the core an updater with this status (and scenario answers), answering every update command. */
  installUpdater(status: Partial<UpdateStatusDto> = {}, extra: Partial<Omit<FakeUpdater, "status">> = {}): void {
    this.state.updater = fakeUpdater(status, extra);
    for (const [command, handler] of Object.entries(updaterHandlers)) this.handlers.set(command, handler as AnyCommandHandler);
  }

  /** Moves the updater's status on and announces it with `update:changed`, as the core's updater does. */
  updaterChange(change: Partial<UpdateStatusDto>): void {
    announceStatus(this.state, change);
    for (const message of this.state.outbox.splice(0)) this.emit(message.event, message.payload);
  }

  /** Delivers an event to the page's listeners, as the core's emit does. */
  emit(event: string, payload: unknown): void {
    this.bridge.event(event, payload);
  }

  /** Delivers binary frames to a channel the page opened. */
  sendFrames(channel: number, frames: Uint8Array[]): void {
    const onFrame = this.channels.get(channel);
    if (!onFrame) return;
    for (const frame of frames) onFrame(frame);
  }

  openChannels(): number[] {
    return [...this.channels.keys()];
  }

  /** How many handlers the page has listening to `event`. */
  listenerCount(event: string): number {
    return this.listeners.get(event)?.size ?? 0;
  }

  callsOf(command: string): CallRecord[] {
    return this.calls.filter((c) => c.command === command);
  }

  private outcome(command: string, args: Record<string, unknown>): Outcome {
    const fixed = this.outcomes.get(command);
    if (fixed) return fixed;
    const handler = this.handlers.get(command);
    if (!handler) {
      if (!this.expectedUnhandled.has(command)) this.unexpected.push(command);
      return { ok: false, error: `Command ${command} not found` };
    }
    try {
      return { ok: true, value: handler(this.state, args) };
    } catch (error) {
      if (error instanceof FakeCommandError) return { ok: false, error: error.wire };
      return { ok: false, error: error instanceof Error ? error.message : String(error) };
    }
  }

  private invoke(command: string, args: Record<string, unknown>): Promise<unknown> {
    // The wire carries JSON: the handler and the log see a copy, as the core would.
    let copy: Record<string, unknown>;
    try {
      copy = JSON.parse(JSON.stringify(args ?? {})) as Record<string, unknown>;
    } catch (error) {
      return Promise.reject(error);
    }
    this.calls.push({ command, args: copy });
    return new Promise((resolve, reject) => {
      const settle = () => {
        const outcome = this.outcome(command, copy);
        const extra = this.withReply.get(command);
        const finish = () => (outcome.ok ? resolve(outcome.value) : reject(outcome.error));
        if (extra?.order === "event-first") this.emit(extra.message.event, extra.message.payload);
        // What the command changed is announced once the page has its reply, as the core emits
        // after it answered.
        const announced = this.state.outbox.splice(0);
        this.nextTask(() => {
          finish();
          if (announced.length > 0) this.nextTask(() => announced.forEach((message) => this.emit(message.event, message.payload)));
          if (extra?.order === "reply-first") {
            // After the page's reactions to the reply have run.
            this.nextTask(() => this.emit(extra.message.event, extra.message.payload));
          }
        });
      };
      const delay = this.delays.get(command);
      if (this.holds.has(command)) this.held.push({ command, settle });
      else if (delay !== undefined) setTimeout(settle, delay);
      else settle();
    });
  }

  private makeBridge(): ZunoBridge {
    const listen = (event: string, handler: (message: EventMessage) => void) => {
      if (!this.listeners.has(event)) this.listeners.set(event, new Set());
      this.listeners.get(event)!.add(handler);
      return () => unlisten(event, handler);
    };
    const unlisten = (event: string, handler: (message: EventMessage) => void) => {
      this.listeners.get(event)?.delete(handler);
    };
    return Object.freeze({
      invoke: (command: string, args?: Record<string, unknown>) =>
        this.invoke(String(command), args === undefined ? {} : args),
      listen,
      unlisten,
      openChannel: (onFrame: (frame: Uint8Array) => void) => {
        const id = this.nextChannel++;
        this.channels.set(id, onFrame);
        return id;
      },
      closeChannel: (id: number) => this.channels.delete(id),
      event: (event: string, payload: unknown) => {
        const set = this.listeners.get(event);
        if (!set) return;
        for (const handler of Array.from(set)) {
          try {
            handler({ event, payload });
          } catch (error) {
            console.error(error);
          }
        }
      },
      frames: (id: number, frames: string[]) => {
        this.sendFrames(id, frames.map(decodeBase64));
      },
    });
  }
}

/** Defines `__ZUNO_IPC__` on `target` as the shell does: frozen, not writable, not configurable. */
export function defineBridge(target: object, bridge: ZunoBridge): void {
  Object.defineProperty(target, "__ZUNO_IPC__", {
    value: bridge,
    writable: false,
    configurable: false,
  });
}
