// The canvas at fractional zoom: at each device-pixel ratio, every pixel of the canvas's drawing
// buffer is one pixel of the screen as the browser composes it (a screenshot at device pixels
// holds the drawing buffer unchanged where the canvas lies: no pixel resampled), with the
// screen scaled on the GPU and, in a browser without WebGL, by the program's own scaler; and
// both scale alike (the window's smoothing), to within rounding.
//
// The ratio is the browser's own (--force-device-scale-factor), not an emulated one, which
// would leave the composed picture at one pixel per CSS pixel.
//
// VELMORANCE_SITE: the built site (build-web/site); CHROMIUM: the browser (/usr/bin/chromium).
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import { existsSync, mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { PNG } from "pngjs";
import { launchChromium } from "./chromium.mjs";
import { serve } from "./static_server.mjs";

const here = dirname(fileURLToPath(import.meta.url));
const site = resolve(process.env.VELMORANCE_SITE || join(here, "../../build-web/site"));
// The 60-day plot: lines, text and filled bars, where a resampled pixel shows.
const SCREEN = "#keys={Enter}7{Enter}{Enter}D";

let server;
before(async () => {
  assert.ok(existsSync(join(site, "index.html")), `missing ${site}/index.html: run ./dev web first`);
  server = await serve(site);
});
after(() => server && server.close());

// The canvas's drawing buffer and the screenshot's pixels where the canvas lies, at `ratio`.
async function canvasAndShot(ratio, webgl) {
  const profile = mkdtempSync(join(tmpdir(), "velmorance-pixels-"));
  const browser = await launchChromium(profile, [`--force-device-scale-factor=${ratio}`, "--window-size=1000,780",
                                                 ...(webgl ? [] : ["--disable-webgl"])]);
  try {
    const page = (await browser.pages())[0];
    await page.goto(`${server.url}${SCREEN}`, { waitUntil: "load" });
    await page.waitForFunction(() => window.velmoranceTest && window.velmoranceTest.frame() !== null);
    await page.evaluate(() => window.velmoranceTest.idle());
    // The screen's focus ring lies over its edge: the focus elsewhere, so that the canvas shows alone.
    await page.evaluate(() => document.activeElement && document.activeElement.blur());
    await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
    const where = await page.evaluate(() => {
      const r = document.getElementById("screen").getBoundingClientRect();
      return { left: r.left, top: r.top, ratio: window.devicePixelRatio, gpu: window.velmoranceTest.scaledOnGpu() };
    });
    assert.equal(where.gpu, webgl, "the GPU scales where WebGL is there");
    assert.ok(Math.abs(where.ratio - ratio) < 1e-6, `device-pixel ratio ${where.ratio}`);
    const pixels = await page.evaluate(() => window.velmoranceTest.canvasPixels());
    const canvas = { width: pixels.width, height: pixels.height, rgba: Buffer.from(pixels.base64, "base64") };
    const session = await page.createCDPSession();
    const { data } = await session.send("Page.captureScreenshot", { format: "png" });
    const shot = PNG.sync.read(Buffer.from(data, "base64"));
    return { canvas, shot, x0: Math.round(where.left * ratio), y0: Math.round(where.top * ratio) };
  } finally {
    await browser.close();
    rmSync(profile, { recursive: true, force: true });
  }
}

// The canvas's pixels that the screenshot does not hold as they are, where the canvas lies: its
// layout box may start between two device pixels, which the browser snaps to one of them.
function resampled({ canvas, shot, x0, y0 }) {
  let fewest = Infinity;
  for (const [dx, dy] of [[0, 0], [-1, 0], [0, -1], [-1, -1], [1, 0], [0, 1], [1, 1], [1, -1], [-1, 1]]) {
    let count = 0;
    for (let y = 0; y < canvas.height && count < fewest; ++y) {
      for (let x = 0; x < canvas.width; ++x) {
        const sx = x + x0 + dx, sy = y + y0 + dy;
        const i = (y * canvas.width + x) * 4, j = (sy * shot.width + sx) * 4;
        if (sx < 0 || sy < 0 || sy >= shot.height || sx >= shot.width ||
            canvas.rgba[i] !== shot.data[j] || canvas.rgba[i + 1] !== shot.data[j + 1] || canvas.rgba[i + 2] !== shot.data[j + 2]) {
          ++count;
        }
      }
    }
    fewest = Math.min(fewest, count);
    if (fewest === 0) break;
  }
  return fewest;
}

const RATIOS = [1, 1.1, 1.25, 1.5, 1.75, 2, 2.625, 3];
const gpuShots = new Map();  // ratio -> the promise of its shot, taken once
const gpuShot = (ratio) => {
  if (!gpuShots.has(ratio)) gpuShots.set(ratio, canvasAndShot(ratio, true));
  return gpuShots.get(ratio);
};

// A browser each: a few at a time.
describe("the canvas at device pixels", { concurrency: 3 }, () => {
  for (const ratio of RATIOS) {
    test(`no pixel resampled at a device-pixel ratio of ${ratio} (the GPU scales)`, async () => {
      const got = await gpuShot(ratio);
      // The box fills the width or the height of the stage, in device pixels.
      assert.ok(got.canvas.width > 800 * ratio && got.canvas.height > 600 * ratio, `${got.canvas.width} x ${got.canvas.height}`);
      assert.equal(resampled(got), 0, `of ${got.canvas.width} x ${got.canvas.height}`);
    });
  }

  for (const ratio of [1.25, 2.625]) {
    test(`without WebGL at ${ratio}: no pixel resampled, and the same picture as the GPU's`, async () => {
      const software = await canvasAndShot(ratio, false);
      assert.equal(resampled(software), 0);
      const gpu = (await gpuShot(ratio)).canvas, own = software.canvas;
      assert.equal(`${gpu.width}x${gpu.height}`, `${own.width}x${own.height}`);
      let apart = 0;
      for (let i = 0; i < own.rgba.length; ++i) {
        if (Math.abs(own.rgba[i] - gpu.rgba[i]) > 2) ++apart;  // one rounding each way
      }
      assert.equal(apart, 0, "channels more than 2 apart");
    });
  }
});
