// What the page reads from the screen's text (web/screen_text.js), on the golden replays' own
// screens: the summary a screen reader hears, the display and week shown, and whether the
// screen waits for any key.
import { test } from "node:test";
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { runInNewContext } from "node:vm";
import { golden, top, trimText } from "./page_support.mjs";

const sandbox = {};
runInNewContext(readFileSync(join(top, "web/screen_text.js"), "utf8"), sandbox);
const reading = sandbox.velmoranceScreenText;
const screen = (name) => trimText(readFileSync(join(golden, name), "utf8"));

// [golden screen, graphics mode, summary, display, week, waits for any key]
const SCREENS = [
  ["plot52-ega/0001.txt", false,
   "PROGRAM Velmorance. Hit any key to continue", null, null, true],
  ["plot52-ega/0003.txt", false,
   "Please enter a number 1 through 9 to choose the starting year. Which year? 7", null, null, false],
  ["plot52-ega/0004.txt", false,
   "PROGRAM Velmorance. Hit anything to continue", null, null, true],
  ["plot52-ega/0005.txt", false,
   "Plot 52 Weeks (hit W) Plot 60 Days (hit D) List hourly data (hit L) Hit W, D or L:", null, null, false],
  ["listing-1985/0006.txt", false,
   "Hourly listing. Data is the week BEFORE Monday, 09-30-85. DJIA at the last hour: MON 1,316.31, TUES 1,321.12, " +
   "WED 1,312.05, THURS 1,320.79, FRI 0.00.", "listing", "1985-09-23", false],
  ["overlay/0006.txt", true,
   "52-Week Plot of DJIA. Last point is the week BEFORE Monday, 01-04-88", "52-week", "1987-12-28", false],
  ["plot60-ega/0006.txt", true,
   "60-Day Plot of DJIA. Last point is the Friday BEFORE Monday, 01-04-88", "60-day", "1987-12-28", false],
  ["overlay/0007.txt", true, "Enter year of data alignment (88, 89, etc.):", null, null, false],
  ["end-of-data/0007.txt", false,
   "No data prior to May, 1982 is presently available. Hit any key to continue.", null, "1982-12-27", true],
  ["plot52-ega/last.txt", false, "Questions, problems, other data: see the README file. Good bye.", null, null, false],
];

test("a screen's summary, display, week and wait for any key", () => {
  for (const [name, graphics, summary, display, week, anyKey] of SCREENS) {
    const text = screen(name);
    assert.deepEqual([reading.summarize(text, graphics), reading.displayShown(text), reading.weekShown(text),
                      reading.waitsForAnyKey(text)], [summary, display, week, anyKey], name);
  }
});

test("a week across the century: 00-49 are 20xx", () => {
  assert.equal(reading.weekShown(" Data is the week BEFORE Monday, 01-08-01"), "2001-01-01");
  assert.equal(reading.weekShown("the week BEFORE Monday, 03-01-04"), "2004-02-23");
});
