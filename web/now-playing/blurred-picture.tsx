// The now-playing background's picture, blurred and saturated once into a canvas at the box's
// size, scaled to 125 % and faded as the picture itself was (drawn again when the box, the
// picture or the settings change). A picture it cannot read or draw is handed back through
// `onError`.
import { useEffect, useRef, useState } from "react";

import { blurredPictureSvg, drawBlurredPicture } from "./blurred-picture-svg";

export interface BlurredPictureProps {
  url: string;
  blur: number;
  saturation: number;
  opacity: number;
  onError: () => void;
}

function loadImage(source: string, crossOrigin: boolean): Promise<HTMLImageElement> {
  return new Promise((resolve, reject) => {
    const image = new Image();
    if (crossOrigin) image.crossOrigin = "anonymous";
    image.onload = () => resolve(image);
    image.onerror = () => reject(new Error("the picture could not be loaded"));
    image.src = source;
  });
}

/** The picture's pixels as a data: address, the one kind an SVG picture may hold (the page may
 * not fetch, and the `zuno` scheme answers pictures to any origin, so the canvas stays readable). */
async function pictureAsDataUrl(url: string): Promise<string> {
  const image = await loadImage(url, true);
  const canvas = document.createElement("canvas");
  canvas.width = image.naturalWidth;
  canvas.height = image.naturalHeight;
  const context = canvas.getContext("2d");
  if (!context || canvas.width === 0 || canvas.height === 0) throw new Error("the picture is empty");
  context.drawImage(image, 0, 0);
  return canvas.toDataURL("image/png");
}

/** The box's size in CSS pixels, followed while mounted. */
function useBoxSize(element: HTMLElement | null) {
  const [size, setSize] = useState<{ width: number; height: number } | null>(null);
  useEffect(() => {
    if (!element) return;
    const measure = () => {
      const width = element.clientWidth;
      const height = element.clientHeight;
      setSize((last) => (last && last.width === width && last.height === height ? last : { width, height }));
    };
    measure();
    const observer = new ResizeObserver(measure);
    observer.observe(element);
    return () => observer.disconnect();
  }, [element]);
  return size;
}

export function BlurredPicture({ url, blur, saturation, opacity, onError }: BlurredPictureProps) {
  const [canvas, setCanvas] = useState<HTMLCanvasElement | null>(null);
  const size = useBoxSize(canvas);
  // The picture as a data: address (an SVG picture may not load others), read once per address.
  const [picture, setPicture] = useState<{ url: string; data: string } | null>(null);
  const [drawn, setDrawn] = useState<string | null>(null);
  const failed = useRef(onError);
  useEffect(() => {
    failed.current = onError;
  });

  useEffect(() => {
    let current = true;
    pictureAsDataUrl(url)
      .then((data) => current && setPicture({ url, data }))
      .catch(() => current && failed.current());
    return () => {
      current = false;
    };
  }, [url]);

  const data = picture?.url === url ? picture.data : null;
  useEffect(() => {
    if (!canvas || !size || !data || size.width === 0 || size.height === 0) return;
    let current = true;
    const pixelRatio = globalThis.devicePixelRatio || 1;
    const svg = blurredPictureSvg(data, { ...size, pixelRatio }, blur, saturation);
    loadImage(`data:image/svg+xml;charset=utf-8,${encodeURIComponent(svg)}`, false)
      .then((image) => {
        if (!current) return;
        canvas.width = Math.round(size.width * pixelRatio);
        canvas.height = Math.round(size.height * pixelRatio);
        const context = canvas.getContext("2d");
        if (context) drawBlurredPicture(context, image, opacity);
        setDrawn(url);
      })
      .catch(() => current && failed.current());
    return () => {
      current = false;
    };
  }, [canvas, size, data, url, blur, saturation, opacity]);

  return (
    <canvas
      ref={setCanvas}
      data-zuno-part="background-picture"
      data-state={drawn === url ? "drawn" : "loading"}
      className="absolute inset-0 size-full forced-colors:hidden"
    />
  );
}
