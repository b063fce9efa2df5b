// The engine's analysis frame as it arrives over the channel: 57 bytes, or 569 with the waveform
// (flag bit 1), and 4 more with the lead (flag bit 2: a u32 of microseconds after its message
// was sent at which the frame's audio is heard; the engine sends frames ahead, several to a
// message). The decoder checks the layout and writes into one record the caller keeps, so
// nothing is allocated per frame; anything else is dropped without a word.

export const analysisBandCount = 48;
export const analysisWaveformLength = 512;
const headerLength = 9;
const plainLength = headerLength + analysisBandCount;
const waveformLength = plainLength + analysisWaveformLength;
const beatFlag = 1;
const waveformFlag = 2;
const leadFlag = 4;
const leadLength = 4;

/** The last valid frame, reused for every frame. */
export interface AnalysisRecord {
  sequence: number;
  bands: Uint8Array;
  waveform: Int8Array;
  rms: number;
  peak: number;
  beat: boolean;
  /** Milliseconds after its arrival at which the frame is due; 0 for a frame without a lead. */
  lead: number;
}

export function createAnalysisRecord(): AnalysisRecord {
  return {
    sequence: 0,
    bands: new Uint8Array(analysisBandCount),
    waveform: new Int8Array(analysisWaveformLength),
    rms: 0,
    peak: 0,
    beat: false,
    lead: 0,
  };
}

/** The bytes of a channel message: a byte buffer or a view of one, else nothing. */
function messageBytes(message: unknown): Uint8Array | null {
  if (message instanceof Uint8Array) return message;
  if (message instanceof ArrayBuffer) return new Uint8Array(message);
  if (ArrayBuffer.isView(message)) return new Uint8Array(message.buffer, message.byteOffset, message.byteLength);
  return null;
}

/**
 * Decodes `message` into `target`. Answers whether the frame was valid and, when it was, whether it
 * carried waveform samples; an invalid message leaves `target` as it was.
 */
export function decodeAnalysisFrame(message: unknown, target: AnalysisRecord): { valid: false } | { valid: true; waveform: boolean } {
  const bytes = messageBytes(message);
  if (bytes === null || bytes.length < headerLength) return invalid;
  const flags = bytes[1] as number;
  const withWaveform = (flags & waveformFlag) !== 0;
  const withLead = (flags & leadFlag) !== 0;
  if (bytes[0] !== 1 || bytes[8] !== analysisBandCount) return invalid;
  const framePart = withWaveform ? waveformLength : plainLength;
  if (bytes.length !== framePart + (withLead ? leadLength : 0)) return invalid;
  target.sequence = ((bytes[2] as number) | ((bytes[3] as number) << 8) | ((bytes[4] as number) << 16) | ((bytes[5] as number) << 24)) >>> 0;
  target.rms = bytes[6] as number;
  target.peak = bytes[7] as number;
  target.beat = (flags & beatFlag) !== 0;
  // Element by element: no view is made per frame. An Int8Array stores a byte above 127 as its
  // signed value.
  for (let i = 0; i < analysisBandCount; i++) target.bands[i] = bytes[headerLength + i] as number;
  if (withWaveform) {
    for (let i = 0; i < analysisWaveformLength; i++) target.waveform[i] = bytes[plainLength + i] as number;
  }
  target.lead = withLead
    ? (((bytes[framePart] as number) | ((bytes[framePart + 1] as number) << 8) | ((bytes[framePart + 2] as number) << 16) | ((bytes[framePart + 3] as number) << 24)) >>> 0) / 1000
    : 0;
  return withWaveform ? validWithWaveform : validPlain;
}

const invalid = { valid: false } as const;
const validPlain = { valid: true, waveform: false } as const;
const validWithWaveform = { valid: true, waveform: true } as const;
