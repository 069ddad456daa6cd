// Measures what the page costs and prints one table: the site's weight gzipped (each file at
// level 9, added up), the time from the start of the page's load to the title screen shown in
// headless chromium, the CPU of one plot redraw including the canvas present, and the CPU of
// an idle page. Figures are medians of repeated runs; CPU is chromium's own count of the page's
// main-thread task time (CDP Performance.getMetrics, TaskDuration).
//
//   node web/figures.mjs     (after ./dev web; MEASURE_RUNS=N, 7 by default)
import { readFileSync, readdirSync, mkdtempSync, rmSync } from "node:fs";
import { gzipSync } from "node:zlib";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { launchChromium } from "./tests/chromium.mjs";
import { serve } from "./tests/static_server.mjs";

const here = dirname(fileURLToPath(import.meta.url));
const site = resolve(process.env.VELMORANCE_SITE || join(here, "../build-web/site"));
const runs = Number(process.env.MEASURE_RUNS || 7);
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const rows = [];

let weight = 0;
for (const name of readdirSync(site)) {
  const gz = gzipSync(readFileSync(join(site, name)), { level: 9 }).length;
  rows.push([`  ${name}`, `${(gz / 1024).toFixed(1)} KB`]);
  weight += gz;
}
rows.unshift(["site gzipped (level 9, each file)", `${(weight / 1024).toFixed(1)} KB (target <= 400)`]);

const server = await serve(site);
const profile = mkdtempSync(join(tmpdir(), "velmorance-figures-"));
const browser = await launchChromium(profile);
try {
  const taskMs = async (session) => {
    const { metrics } = await session.send("Performance.getMetrics");
    return metrics.find((m) => m.name === "TaskDuration").value * 1000;
  };
  const loads = [], redraws = [], idles = [];
  for (let run = 0; run < runs; ++run) {
    // A context of its own each time: nothing cached from the run before.
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.setViewport({ width: 1024, height: 800 });
    await page.goto(server.url, { waitUntil: "load" });
    await page.waitForFunction(() => window.velmoranceTest && window.velmoranceTest.firstShown() !== null);
    loads.push(await page.evaluate(() => window.velmoranceTest.firstShown()));
    await page.evaluate(() => window.velmoranceTest.idle());

    // The 60-day plot of 1987, then a week back and forth: each key one redraw.
    for (const k of [" ", "7", "Enter", " ", "D", "ArrowLeft", "ArrowLeft"]) await page.keyboard.press(k);
    await page.evaluate(() => window.velmoranceTest.idle());
    const session = await page.createCDPSession();
    await session.send("Performance.enable");
    // The keys are dispatched in the page itself, each after the program is idle again, so that
    // the driver's own round trips stay out of the count.
    const moves = 40;
    const before = await taskMs(session);
    await page.evaluate(async (n) => {
      for (let i = 0; i < n; ++i) {
        document.dispatchEvent(new KeyboardEvent("keydown", { key: i % 2 ? "ArrowLeft" : "ArrowRight" }));
        await window.velmoranceTest.idle();
      }
    }, moves);
    redraws.push((await taskMs(session) - before) / moves);

    const idleStart = await taskMs(session);
    await new Promise((r) => setTimeout(r, 2000));
    idles.push((await taskMs(session) - idleStart) / 2);
    await context.close();
  }
  const blank = await browser.newPage();
  await blank.goto("about:blank");
  const blankSession = await blank.createCDPSession();
  await blankSession.send("Performance.enable");
  const blankStart = await taskMs(blankSession);
  await new Promise((r) => setTimeout(r, 2000));
  const floor = (await taskMs(blankSession) - blankStart) / 2;
  await blank.close();
  rows.push(["load to the title screen (1024 x 800)", `${median(loads).toFixed(0)} ms (target <= 300)`]);
  rows.push(["CPU per plot redraw, canvas present included", `${median(redraws).toFixed(2)} ms (target <= 2)`]);
  rows.push(["CPU while idle at the key wait", `${median(idles).toFixed(2)} ms/s (target 0; a blank page ${floor.toFixed(2)})`]);
} finally {
  await browser.close();
  await server.close();
  rmSync(profile, { recursive: true, force: true });
}
const width = Math.max(...rows.map((r) => r[0].length));
for (const [what, value] of rows) console.log(`${what.padEnd(width)}  ${value}`);
