import { describe, expect, it } from "vitest";

import { createAnalysisRecord, decodeAnalysisFrame } from "./analysis-frame";

/** A frame as the engine writes it: bands 0..47 hold i + 1, rms 100, peak 200, sequence 0x01020304. */
function frame({ length = 57, flags = 0, version = 1, bandCount = 48 } = {}): Uint8Array {
  const bytes = new Uint8Array(length);
  bytes[0] = version;
  bytes[1] = flags;
  bytes.set([4, 3, 2, 1], 2);
  bytes[6] = 100;
  bytes[7] = 200;
  bytes[8] = bandCount;
  for (let i = 0; i < 48 && 9 + i < length; i++) bytes[9 + i] = i + 1;
  for (let i = 57; i < length; i++) bytes[i] = (i - 57) % 256;
  return bytes;
}

describe("the analysis frame decoder", () => {
  it("reads a plain frame and one with the waveform into the same record", () => {
    const record = createAnalysisRecord();
    expect(decodeAnalysisFrame(frame({ flags: 1 }), record)).toEqual({ valid: true, waveform: false });
    expect(record).toMatchObject({ sequence: 0x01020304, rms: 100, peak: 200, beat: true });
    expect([...record.bands.subarray(0, 3)]).toEqual([1, 2, 3]);
    expect(record.bands[47]).toBe(48);

    const bands = record.bands;
    expect(decodeAnalysisFrame(frame({ length: 569, flags: 2 }), record)).toEqual({ valid: true, waveform: true });
    expect(record.bands).toBe(bands);
    expect(record.beat).toBe(false);
    // Bytes above 127 are negative samples.
    expect([record.waveform[0], record.waveform[127], record.waveform[128], record.waveform[255]]).toEqual([0, 127, -128, -1]);
  });

  it("reads the lead of a frame sent ahead, with and without the waveform", () => {
    const cases: [string, Uint8Array, number, boolean][] = [
      ["plain, 61 bytes", frame({ length: 61, flags: 4 }), 57, false],
      ["waveform, 573 bytes", frame({ length: 573, flags: 6 }), 569, true],
    ];
    for (const [name, bytes, at, waveform] of cases) {
      bytes.set([0x50, 0xc3, 0, 0], at); // 50,000 µs
      const record = createAnalysisRecord();
      expect(decodeAnalysisFrame(bytes, record), name).toEqual({ valid: true, waveform });
      expect(record.lead, name).toBe(50);
      expect(record.bands[47], name).toBe(48);
      bytes.set([0xff, 0xff, 0xff, 0xff], at);
      decodeAnalysisFrame(bytes, record);
      expect(record.lead, `${name}, the largest lead`).toBe(4_294_967.295);
      decodeAnalysisFrame(frame(), record);
      expect(record.lead, `${name}, then a frame without a lead`).toBe(0);
    }
  });

  it("takes a byte buffer and a view of one", () => {
    const bytes = frame();
    const padded = new Uint8Array(64);
    padded.set(bytes, 7);
    const cases: [string, unknown][] = [
      ["ArrayBuffer", bytes.slice().buffer],
      ["DataView on a valid buffer", new DataView(bytes.slice().buffer)],
      ["view at an offset", new Uint8Array(padded.buffer, 7, 57)],
    ];
    for (const [name, message] of cases) {
      const record = createAnalysisRecord();
      expect(decodeAnalysisFrame(message, record).valid, name).toBe(true);
      expect(record.peak, name).toBe(200);
    }
  });

  it.each<[string, unknown]>([
    ["57 bytes with flag bit 1", frame({ flags: 2 })],
    ["569 bytes without flag bit 1", frame({ length: 569 })],
    ["byte 8 of 47", frame({ bandCount: 47 })],
    ["version 2", frame({ version: 2 })],
    ["8 bytes", frame({ length: 8 })],
    ["58 bytes", frame({ length: 58 })],
    ["61 bytes without the lead flag", frame({ length: 61 })],
    ["57 bytes with the lead flag", frame({ flags: 4 })],
    ["573 bytes with the waveform and no lead flag", frame({ length: 573, flags: 2 })],
    ["569 bytes with the waveform and the lead flag", frame({ length: 569, flags: 6 })],
    ["a plain array", Array.from(frame())],
    ["a string", "AQ=="],
    ["null", null],
  ])("drops %s and leaves the record as it was", (_name, message) => {
    const record = createAnalysisRecord();
    decodeAnalysisFrame(frame({ flags: 1 }), record);
    const plain = (r: typeof record) => ({ ...r, bands: [...r.bands], waveform: [...r.waveform] });
    const before = plain(record);
    expect(decodeAnalysisFrame(message, record)).toEqual({ valid: false });
    expect(plain(record)).toEqual(before);
  });
});
