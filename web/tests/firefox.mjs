// Debian's firefox-esr (or the one FIREFOX names), headless, driven by puppeteer-core through
// WebDriver BiDi: the page's second browser.
import puppeteer from "puppeteer-core";

export function launchFirefox(userDataDir) {
  return puppeteer.launch({ browser: "firefox", executablePath: process.env.FIREFOX || "/usr/bin/firefox-esr",
                            headless: true, userDataDir });
}
