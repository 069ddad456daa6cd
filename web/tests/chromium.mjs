// Debian's chromium (or the one CHROMIUM names), headless, driven by puppeteer-core: the one
// browser the page's tests and its figures run in.
import puppeteer from "puppeteer-core";

export function launchChromium(userDataDir) {
  const args = ["--headless", "--disable-gpu", "--no-first-run", "--disable-background-networking",
                "--disable-component-update", "--disable-sync"];
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");  // chromium refuses root otherwise
  return puppeteer.launch({ executablePath: process.env.CHROMIUM || "/usr/bin/chromium", headless: true, userDataDir, args });
}
