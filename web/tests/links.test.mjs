// The address that follows the screen, in chromium: a display link types the keys that reach
// its screen (the replay's screen for those keys); moves keep the address on the week shown, a
// change of display adds an entry that Back returns from; a reload and a new address in the
// same tab show their screen; a link to one's own files without them says so.
//
// VELMORANCE_SITE, VELMORANCE_BUILD, CHROMIUM: as for the page's other tests.
import { test } from "node:test";
import assert from "node:assert/strict";
import { launchChromium } from "./chromium.mjs";
import { idle, pause, replayCapture, screenText, statusText, trimText, useBrowser } from "./page_support.mjs";

const env = useBrowser((profile) => launchChromium(profile));
const hashOf = (page) => page.evaluate(() => location.hash);
// The page after a reload or a new address: its screen typed again, to the end of the keys.
async function settled(page, hash) {
  await page.waitForFunction((h) => location.hash === h && window.velmoranceTest && window.velmoranceTest.shown(), {}, hash);
  await page.waitForFunction(() => window.velmoranceTest.keysSoFar().endsWith("{Enter}") && /BEFORE|Plot|Hit X/.test(window.velmoranceTest.text()));
  await idle(page);
}

test("a display link types its way to its screen, and the address follows the moves", async () => {
  const hash = "#display=L&week=1987-10-19&adapter=ega";
  const page = await env.openPage(hash);
  await page.waitForFunction(() => /BEFORE Monday, 10-26-87/.test(window.velmoranceTest.text()));
  await idle(page);
  const keys = await page.evaluate(() => window.velmoranceTest.keysSoFar());
  assert.equal(keys, " 7{Enter} lg1987-10-19{Enter}");
  assert.equal(await screenText(page), trimText(replayCapture(keys).text));
  assert.equal(await hashOf(page), hash);

  // A week back: the address names it, in the same entry.
  const length = await page.evaluate(() => history.length);
  await page.keyboard.press("ArrowLeft");
  await idle(page);
  assert.equal(await hashOf(page), "#display=L&week=1987-10-12&adapter=ega");
  assert.equal(await page.evaluate(() => history.length), length);
  // Another display: a new entry.
  await page.keyboard.press("F1");
  await idle(page);
  assert.equal(await hashOf(page), "#display=L&week=1987-10-12&adapter=ega", "the chooser leaves the address");
  await page.keyboard.press("w");
  await idle(page);
  assert.equal(await hashOf(page), "#display=W&week=1987-10-12&adapter=ega");
  assert.equal(await page.evaluate(() => history.length), length + 1);
  const plot = await screenText(page);

  // A reload shows the same screen.
  await page.reload();
  await settled(page, "#display=W&week=1987-10-12&adapter=ega");
  assert.equal(await screenText(page), plot);
  // Back returns to the listing before.
  await page.goBack();
  await settled(page, "#display=L&week=1987-10-12&adapter=ega");
  assert.match(await screenText(page), /BEFORE Monday, 10-19-87/);
  // A new address in the same tab.
  await page.evaluate(() => { location.hash = "#display=D&week=1988-03-07&adapter=ega"; });
  await settled(page, "#display=D&week=1988-03-07&adapter=ega");
  assert.equal(await screenText(page), trimText(replayCapture(" 9{Enter} dg1988-03-07{Enter}").text));
  await page.close();
});

test("a link to one's own files, without them, says so and shows the demo", async () => {
  const page = await env.openPage("#display=W&week=1986-06-02&adapter=ega&data=own");
  await page.waitForFunction(() => /52-Week|Plot/.test(window.velmoranceTest.text()) || /g1986-06-02\{Enter\}$/.test(window.velmoranceTest.keysSoFar()));
  assert.match(await statusText(page), /link to a screen of the user's own files/);
  await page.close();
});

test("moves faster than the address is written leave it on the week shown last", async () => {
  const page = await env.openPage("#display=L&week=1987-10-19&adapter=ega");
  await page.waitForFunction(() => /BEFORE Monday, 10-26-87/.test(window.velmoranceTest.text()));
  await idle(page);
  const length = await page.evaluate(() => history.length);
  for (let i = 0; i < 5; ++i) await page.keyboard.press("ArrowLeft");
  await idle(page);
  const last = "#display=L&week=1987-09-14&adapter=ega";
  await page.waitForFunction((h) => location.hash === h, {}, last);
  await pause(600);  // no write of a week gone by comes after it
  assert.equal(await hashOf(page), last);
  assert.equal(await page.evaluate(() => history.length), length);
  // Copy link in the middle of a run of moves names the week shown then.
  await page.keyboard.press("ArrowRight");
  await page.keyboard.press("ArrowRight");
  await idle(page);
  await page.click("#copy-link");
  await page.waitForFunction(() => /Link/.test(document.getElementById("status").textContent));
  assert.match(await statusText(page), /#display=L&week=1987-09-28&adapter=ega/);
  await page.close();
});
