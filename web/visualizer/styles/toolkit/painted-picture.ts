// A drawer's picture: the numbers its paint draws from, worked out by its step, and the ones last
// painted with the colours they were painted in. A frame whose picture and colours equal the
// painted ones would draw what the canvas already shows, so the drawer leaves it out. Nothing is
// allocated per frame.
export class PaintedPicture {
  /** What the next paint draws; the drawer writes its first `length` numbers. */
  readonly picture: Float64Array;
  private readonly painted: Float64Array;
  private paintedLength = -1;
  private paintedColours: [string, string, string] = ["", "", ""];

  constructor(capacity: number) {
    this.picture = new Float64Array(capacity);
    this.painted = new Float64Array(capacity);
  }

  /** Whether the first `length` numbers and the colours are those last painted. */
  isPainted(length: number, first: string, second: string, third = ""): boolean {
    const colours = this.paintedColours;
    if (this.paintedLength !== length || colours[0] !== first || colours[1] !== second || colours[2] !== third) return false;
    for (let i = 0; i < length; i++) if (this.picture[i] !== this.painted[i]) return false;
    return true;
  }

  /** Marks the first `length` numbers, in these colours, as what the canvas shows. */
  remember(length: number, first: string, second: string, third = ""): void {
    for (let i = 0; i < length; i++) this.painted[i] = this.picture[i] as number;
    this.paintedLength = length;
    this.paintedColours[0] = first;
    this.paintedColours[1] = second;
    this.paintedColours[2] = third;
  }

  /** The canvas no longer shows the painted picture (a new context or size): the next frame paints. */
  forget(): void {
    this.paintedLength = -1;
  }
}
