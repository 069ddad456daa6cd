// Measures what the page costs and prints one table: the site's weight gzipped (each file at
// level 9, added up), the time from the start of the page's load to the title screen shown in
// headless chromium, the CPU of one plot redraw with its frame painted, and the CPU of an idle
// page (settled, beside a blank page, and just loaded). Figures are medians of repeated runs.
// Main-thread CPU is chromium's own count of the page's task time (CDP Performance.getMetrics,
// TaskDuration); the browser's whole CPU is what its processes used (/proc, user and system
// time), since the GPU's share of a frame is not on the page's main thread.
//
// A redraw: a key every 30 ms on the 60-day plot (60 keys a run), each one's frame painted before
// the next, at each of a few window sizes and device-pixel ratios (the browser's own ratio, so
// that the canvas has as many pixels as a real screen of that ratio gives it); and once with keys
// 300 ms apart. Beside each TaskDuration, the main thread's own CPU time and its wait for a CPU
// (the kernel's schedstat): TaskDuration counts the time a busy machine keeps the thread waiting.
//
//   node web/figures.mjs [SITE]   (after ./dev web; SITE: build-web/site; MEASURE_RUNS=N, 5 by default)
import { readFileSync, readdirSync, mkdtempSync, rmSync } from "node:fs";
import { execFileSync } from "node:child_process";
import { gzipSync } from "node:zlib";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { launchChromium } from "./tests/chromium.mjs";
import { serve } from "./tests/static_server.mjs";

const here = dirname(fileURLToPath(import.meta.url));
const site = resolve(process.argv[2] || process.env.VELMORANCE_SITE || join(here, "../build-web/site"));
const runs = Number(process.env.MEASURE_RUNS || 5);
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
const taskMs = async (session) => {
  const { metrics } = await session.send("Performance.getMetrics");
  return metrics.find((m) => m.name === "TaskDuration").value * 1000;
};

// The process `root` and all its descendants: each one's pid and the CPU time in ms it has used
// so far (user and system).
const tick = 1000 / Number(execFileSync("getconf", ["CLK_TCK"], { encoding: "utf8" }));
function processTree(root) {
  const procs = [];
  for (const pid of readdirSync("/proc").filter((n) => /^\d+$/.test(n))) {
    try {
      const stat = readFileSync(`/proc/${pid}/stat`, "utf8");
      const fields = stat.slice(stat.lastIndexOf(")") + 2).split(" ");  // from field 3, the state
      procs.push({ pid: Number(pid), ppid: Number(fields[1]), cpu: (Number(fields[11]) + Number(fields[12])) * tick });
    } catch {
      // gone meanwhile
    }
  }
  const tree = new Set([root]);
  for (let grew = true; grew;) {
    grew = false;
    for (const p of procs) {
      if (!tree.has(p.pid) && tree.has(p.ppid)) {
        tree.add(p.pid);
        grew = true;
      }
    }
  }
  return procs.filter((p) => tree.has(p.pid));
}
const treeCpuMs = (root) => processTree(root).reduce((sum, p) => sum + p.cpu, 0);

// The main thread of each renderer under `root` (its thread id is its process's): the time in
// ms it has run so far, and the time it has waited for a CPU while ready to run (the kernel's
// schedstat, in ns), by pid. TaskDuration counts the waits too, so on a busy machine the
// wait says how much of a figure is the machine's rather than the page's.
function rendererMainThreads(root) {
  const threads = new Map();
  for (const { pid } of processTree(root)) {
    try {
      if (!readFileSync(`/proc/${pid}/cmdline`, "utf8").includes("--type=renderer")) continue;
      const [run, wait] = readFileSync(`/proc/${pid}/task/${pid}/schedstat`, "utf8").split(" ").map(Number);
      threads.set(pid, { run: run / 1e6, wait: wait / 1e6 });
    } catch {
      // gone meanwhile, or a kernel without schedstat
    }
  }
  return threads;
}
// What the page's renderer's main thread ran and waited between two readings: the page's is
// the renderer that ran most.
function mainThreadSpent(before, after) {
  let spent = { run: 0, wait: 0 };
  for (const [pid, now] of after) {
    const then = before.get(pid);
    if (then && now.run - then.run > spent.run) spent = { run: now.run - then.run, wait: now.wait - then.wait };
  }
  return spent;
}

// The page in a browser of its own, the window `width` x `height` at `ratio`, on the 60-day plot
// of 1987 at the key wait.
async function plotPage(width, height, ratio) {
  const profile = mkdtempSync(join(tmpdir(), "velmorance-figures-"));
  const browser = await launchChromium(profile, [`--force-device-scale-factor=${ratio}`]);
  const page = await browser.newPage();
  await page.setViewport({ width, height, deviceScaleFactor: ratio });
  await page.goto(server.url, { waitUntil: "load" });
  await page.waitForFunction(() => window.velmoranceTest && window.velmoranceTest.firstShown() !== null);
  await page.evaluate(() => window.velmoranceTest.idle());
  for (const k of [" ", "7", "Enter", " ", "D", "ArrowLeft", "ArrowLeft"]) await page.keyboard.press(k);
  await page.evaluate(() => window.velmoranceTest.idle());
  const session = await page.createCDPSession();
  await session.send("Performance.enable");
  const close = async () => {
    await browser.close();
    rmSync(profile, { recursive: true, force: true });
  };
  return { browser, page, session, close };
}

// Main-thread and whole-browser CPU per redraw (ms), each key's frame painted: the keys are
// dispatched in the page itself, `apart` ms apart, each after the program is idle and a frame
// has been drawn, so that the driver's own round trips stay out of the count. The same wait with
// no key is measured too and taken off, which leaves the redraws' own cost. Besides the
// TaskDuration, the main thread's own run and wait for a CPU (rendererMainThreads).
async function redrawCost(width, height, ratio, apart, moves) {
  const { browser, page, session, close } = await plotPage(width, height, ratio);
  try {
    const pid = browser.process().pid;
    const pass = async (keys) => {
      const task = await taskMs(session), cpu = treeCpuMs(pid), main = rendererMainThreads(pid);
      await page.evaluate(async (n, keys, apart) => {
        const frame = () => new Promise((r) => requestAnimationFrame(() => r()));
        for (let i = 0; i < n; ++i) {
          if (keys) document.dispatchEvent(new KeyboardEvent("keydown", { key: i % 2 ? "ArrowLeft" : "ArrowRight" }));
          await window.velmoranceTest.idle();
          await frame();
          await new Promise((r) => setTimeout(r, apart));
        }
      }, moves, keys, apart);
      const spent = mainThreadSpent(main, rendererMainThreads(pid));
      return { task: (await taskMs(session) - task) / moves, cpu: (treeCpuMs(pid) - cpu) / moves,
               run: spent.run / moves, wait: spent.wait / moves };
    };
    await pass(true);  // warm: the shader compiled, the buffers grown
    const still = await pass(false), moving = await pass(true);
    return { task: moving.task - still.task, cpu: moving.cpu - still.cpu, run: moving.run - still.run,
             wait: moving.wait - still.wait };
  } finally {
    await close();
  }
}

try {
  // The load and the idle page in one browser, a context of its own each time: nothing cached
  // from the run before. The idle page twice: just loaded (the browser's own after-load work
  // still running: the service worker installing, its load metrics sent) and settled, from
  // SETTLE_MS after the title on, where what is left is the browser's own housekeeping (its
  // timers of a second); beside it, a blank page settled as long, which is the least a page
  // costs in this browser.
  const SETTLE_MS = 5000;
  const loads = [], justLoaded = [], idles = [], blanks = [];
  const idleCost = async (page, ms) => {
    const session = await page.createCDPSession();
    await session.send("Performance.enable");
    const start = await taskMs(session);
    await new Promise((r) => setTimeout(r, ms));
    const spent = await taskMs(session) - start;
    await session.detach();
    return spent / (ms / 1000);
  };
  const settled = async (page, since) => {
    await new Promise((r) => setTimeout(r, Math.max(0, since + SETTLE_MS - Date.now())));
    return idleCost(page, 3000);
  };
  const profile = mkdtempSync(join(tmpdir(), "velmorance-figures-"));
  const browser = await launchChromium(profile);
  try {
    for (let run = 0; run < runs; ++run) {
      const context = await browser.createBrowserContext();
      const page = await context.newPage();
      await page.setViewport({ width: 1024, height: 800 });
      await page.goto(server.url, { waitUntil: "load" });
      await page.waitForFunction(() => window.velmoranceTest && window.velmoranceTest.firstShown() !== null);
      loads.push(await page.evaluate(() => window.velmoranceTest.firstShown()));
      await page.evaluate(() => window.velmoranceTest.idle());
      const gpu = await page.evaluate(() => (window.velmoranceTest.scaledOnGpu ? window.velmoranceTest.scaledOnGpu() : false));
      if (run === 0) rows.push(["the screen scaled", gpu ? "on the GPU (WebGL 2)" : "by the program (a 2D canvas)"]);
      const shown = Date.now();
      justLoaded.push(await idleCost(page, 2000));
      idles.push(await settled(page, shown));
      await page.goto("about:blank");
      blanks.push(await settled(page, Date.now()));
      await context.close();
    }
  } finally {
    await browser.close();
    rmSync(profile, { recursive: true, force: true });
  }
  rows.push(["load to the title screen (1024 x 800)", `${median(loads).toFixed(0)} ms (target <= 300)`]);
  rows.push([`CPU while idle at the key wait, settled (${SETTLE_MS / 1000} s after the title, for 3 s)`, `${median(idles).toFixed(2)} ms/s (target 0)`]);
  rows.push(["  a blank page, settled as long", `${median(blanks).toFixed(2)} ms/s`]);
  rows.push(["  the page just loaded (its first 2 s at the key wait)", `${median(justLoaded).toFixed(2)} ms/s`]);
  // Keys 30 ms apart, as a held key comes; and, at one size, far apart, where every redraw
  // also writes what the page paces (the address, the summary heard: page.js).
  for (const [width, height, ratio, target, apart] of [[1024, 800, 1, 2, 30], [1280, 960, 1, 2, 30], [1920, 1080, 2, 3, 30],
                                                       [2560, 1440, 2, 3, 30], [1280, 960, 1, null, 300]]) {
    const costs = [];
    for (let run = 0; run < runs; ++run) costs.push(await redrawCost(width, height, ratio, apart, apart > 100 ? 20 : 60));
    const of = (what) => median(costs.map((c) => c[what]));
    const keys = apart > 100 ? `, keys ${apart} ms apart` : "";
    rows.push([`painted plot redraw, ${width} x ${height} at DPR ${ratio}${keys}: main thread`,
               `${of("task").toFixed(2)} ms${target ? ` (target <= ${target})` : ""}`]);
    rows.push([`  the main thread's own CPU; its wait for a CPU`, `${of("run").toFixed(2)} ms; ${of("wait").toFixed(2)} ms`]);
    rows.push([`  the browser's whole CPU (all its processes)`, `${of("cpu").toFixed(1)} ms`]);
  }
} finally {
  await server.close();
}
const width = Math.max(...rows.map((r) => r[0].length));
for (const [what, value] of rows) console.log(`${what.padEnd(width)}  ${value}`);
