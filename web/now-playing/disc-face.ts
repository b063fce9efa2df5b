// The record's black disc with its grooves and its shadow, drawn once into a canvas: the label
// turns over it, and each step of the turn paints again what lies under the label's box, which
// costs a blurred shadow and a repeating gradient when they are CSS, and a copy of pixels here.
// The drawing is the CSS one: a 1 px line of 5 % white every 4 px from the centre (3 px clear,
// then the line), and the shadow 0 25px 50px -12px #00000040.
//
// The canvas lies above the label: it holds the label's black ring too, with a clear round hole
// in it, and the label's picture turns under the hole as a plain square. Each step of the turn then
// paints a rotated picture under a copy of pixels, where a round clip and a rounded border cost a
// mask and a border at every step.

export const grooveSpacing = 4;
export const grooveColour = "rgb(255 255 255 / 0.05)";
export const discShadow = { offsetY: 25, blur: 50, spread: -12, colour: "#00000040" } as const;
/** The width of the black ring around the label's picture, in CSS pixels: the ring box's `border-4`. */
export const labelRingWidth = 4;

/** The room the canvas keeps around the disc for the shadow, on each side, in CSS pixels. */
export const discFaceMargin = discShadow.blur + discShadow.offsetY;

/** Where the canvas lies for a disc `diameter` CSS pixels wide whose corner is at (x, y) in the
 * window: from a whole device pixel `discFaceMargin` or a little more before the disc, a whole
 * number of device pixels wide, so that it is copied pixel for pixel; the disc's centre in it. */
export interface DiscFacePlacement {
  left: number;
  top: number;
  width: number;
  height: number;
  centreX: number;
  centreY: number;
  diameter: number;
  /** The label's ring, outside edge: its centre in the canvas and its radius; the hole inside it is
   * `labelRingWidth` narrower. None draws no ring and no hole. */
  label?: { centreX: number; centreY: number; radius: number };
}

export function discFacePlacement(x: number, y: number, diameter: number, pixelRatio: number, label?: LabelBox): DiscFacePlacement {
  const fraction = (at: number) => (at * pixelRatio - Math.floor(at * pixelRatio)) / pixelRatio;
  const side = (before: number) => Math.ceil((before + diameter + discFaceMargin) * pixelRatio) / pixelRatio;
  const beforeX = discFaceMargin + fraction(x);
  const beforeY = discFaceMargin + fraction(y);
  const placement = { left: -beforeX, top: -beforeY, width: side(beforeX), height: side(beforeY), centreX: beforeX + diameter / 2, centreY: beforeY + diameter / 2, diameter };
  if (!label) return placement;
  return { ...placement, label: { centreX: beforeX + label.x - x + label.width / 2, centreY: beforeY + label.y - y + label.width / 2, radius: label.width / 2 } };
}

/** The label's ring box in the window, as `getBoundingClientRect` gives it: a square. */
export interface LabelBox {
  x: number;
  y: number;
  width: number;
}

/** Sizes the canvas for its placement at `pixelRatio` device pixels a CSS pixel and draws the
 * disc in it. False without a 2D context. */
export function drawDiscFace(canvas: HTMLCanvasElement, placement: DiscFacePlacement, pixelRatio: number): boolean {
  canvas.width = Math.round(placement.width * pixelRatio);
  canvas.height = Math.round(placement.height * pixelRatio);
  const context = canvas.getContext("2d");
  if (!context) return false;
  const radius = placement.diameter / 2;
  context.setTransform(pixelRatio, 0, 0, pixelRatio, 0, 0);
  const circle = (r: number, centreX = placement.centreX, centreY = placement.centreY) => {
    context.beginPath();
    context.arc(centreX, centreY, Math.max(r, 0), 0, 2 * Math.PI);
  };
  // The shadow of the disc shrunk by the spread; the disc covers the shape that casts it. A
  // canvas shadow's blur and offset are in device pixels, whatever the transform.
  context.save();
  context.shadowColor = discShadow.colour;
  context.shadowBlur = discShadow.blur * pixelRatio;
  context.shadowOffsetY = discShadow.offsetY * pixelRatio;
  context.fillStyle = "#000";
  circle(radius + discShadow.spread);
  context.fill();
  context.restore();
  context.fillStyle = "#000";
  circle(radius);
  context.fill();
  context.save();
  context.clip();
  context.strokeStyle = grooveColour;
  context.lineWidth = 1;
  for (let r = grooveSpacing - 0.5; r - 0.5 < radius; r += grooveSpacing) {
    circle(r);
    context.stroke();
  }
  context.restore();
  const { label } = placement;
  if (label) {
    context.fillStyle = "#000";
    circle(label.radius, label.centreX, label.centreY);
    context.fill();
    context.globalCompositeOperation = "destination-out";
    circle(label.radius - labelRingWidth, label.centreX, label.centreY);
    context.fill();
    context.globalCompositeOperation = "source-over";
  }
  return true;
}
