// Debian's chromium (or the one CHROMIUM names), headless, driven by puppeteer-core: the one
// browser the page's tests and its figures run in. `extraArgs` adds switches (a device scale,
// a window size); with a window size the page takes the window's viewport as it is. Without a
// GPU, WebGL runs in chromium's software renderer, which it asks to be named.
import puppeteer from "puppeteer-core";

export function launchChromium(userDataDir, extraArgs = []) {
  const args = ["--headless", "--disable-gpu", "--enable-unsafe-swiftshader", "--no-first-run",
                "--disable-background-networking", "--disable-component-update", "--disable-sync", ...extraArgs];
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");  // chromium refuses root otherwise
  const sized = extraArgs.some((a) => a.startsWith("--window-size="));
  return puppeteer.launch({ executablePath: process.env.CHROMIUM || "/usr/bin/chromium", headless: true, userDataDir, args,
                            ...(sized ? { defaultViewport: null } : {}) });
}
