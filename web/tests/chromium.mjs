// Debian's chromium (or the one CHROMIUM names), headless, driven by puppeteer-core: the one
// browser the page's tests and its figures run in. `extraArgs` adds switches (a device scale,
// a window size); with a window size the page takes the window's viewport as it is.
//
// The GPU is chromium's software one, for WebGL and for composing the page alike, as a machine
// with a GPU has both on one device: with the GPU turned off instead, the page would be composed
// on the CPU and every WebGL frame read back on the page's main thread, which no real browser
// with WebGL does (chromium asks for the software GPU to be named).
import puppeteer from "puppeteer-core";

export function launchChromium(userDataDir, extraArgs = []) {
  const args = ["--headless", "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--no-first-run",
                "--disable-background-networking", "--disable-component-update", "--disable-sync", ...extraArgs];
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");  // chromium refuses root otherwise
  const sized = extraArgs.some((a) => a.startsWith("--window-size="));
  return puppeteer.launch({ executablePath: process.env.CHROMIUM || "/usr/bin/chromium", headless: true, userDataDir, args,
                            ...(sized ? { defaultViewport: null } : {}) });
}
