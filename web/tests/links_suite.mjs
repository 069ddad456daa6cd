// The address that follows the screen, in every browser (page_suite.mjs calls it): a display
// link types the keys that reach its screen, which is the screen a person's keys reach (the
// replay's for those keys); moves keep the address on the week shown, a change of display adds
// an entry that Back returns from; a reload and a new address in the same tab show their
// screen; the user file laid over a plot is named while it stays open and typed back through
// F2 and its answers, awkward names whole; a link to one's own files without them says so.
import { describe, test } from "node:test";
import assert from "node:assert/strict";
import { assertSamePixels, frameRgba, idle, pause, replayCapture, screenText, statusText, trimText, typeScript }
  from "./page_support.mjs";

const hashOf = (page) => page.evaluate(() => decodeURIComponent(location.hash));
const keysSoFar = (page) => page.evaluate(() => window.velmoranceTest.keysSoFar());
const historyLength = (page) => page.evaluate(() => history.length);
// The page's link typed to its end (after a load, a reload or a new address).
async function typed(page, hash) {
  await page.waitForFunction((h) => decodeURIComponent(location.hash) === h && window.velmoranceTest &&
                                    window.velmoranceTest.shown() && window.velmoranceTest.linkTyped(), {}, hash);
  await idle(page);
}
// The screen's pixels and text are those of the replay's last screen for `keys`.
async function assertReplayScreen(page, keys, what) {
  const want = replayCapture(keys);
  assertSamePixels(await frameRgba(page), want.png, what);
  assert.equal(await screenText(page), trimText(want.text), what);
}

export function displayLinkTests(env) {
  describe("links that follow the screen", () => {
    test("a display link types its way to its screen, and the address follows the moves", async () => {
      const hash = "#display=L&week=1987-10-19&adapter=ega";
      const page = await env.openPage(hash);
      await typed(page, hash);
      assert.equal(await keysSoFar(page), " 7{Enter} lg1987-10-19{Enter}");
      await assertReplayScreen(page, ` 7{Enter} L${"{Left}".repeat(10)}`, "the listing a person's moves reach");

      // A week back: the address names it, in the same entry.
      const length = await historyLength(page);
      await page.keyboard.press("ArrowLeft");
      await idle(page);
      assert.equal(await hashOf(page), "#display=L&week=1987-10-12&adapter=ega");
      assert.equal(await historyLength(page), length);
      // Another display: a new entry.
      await page.keyboard.press("F1");
      await idle(page);
      assert.equal(await hashOf(page), "#display=L&week=1987-10-12&adapter=ega", "the chooser leaves the address");
      await page.keyboard.press("w");
      await idle(page);
      assert.equal(await hashOf(page), "#display=W&week=1987-10-12&adapter=ega");
      assert.equal(await historyLength(page), length + 1);
      const plot = await screenText(page);

      // A reload shows the same screen.
      await page.reload();
      await typed(page, "#display=W&week=1987-10-12&adapter=ega");
      assert.equal(await screenText(page), plot);
      // Back returns to the listing before.
      await page.goBack();
      await typed(page, "#display=L&week=1987-10-12&adapter=ega");
      assert.match(await screenText(page), /BEFORE Monday, 10-19-87/);
      // A new address in the same tab.
      await page.evaluate(() => { location.hash = "#display=D&week=1988-03-07&adapter=ega"; });
      await typed(page, "#display=D&week=1988-03-07&adapter=ega");
      await assertReplayScreen(page, " 9{Enter} dg1988-03-07{Enter}", "the new address's plot");
      await page.close();
    });

    test("a link to a week the data lacks ends on the program's notice, the address on the display under it", async () => {
      // The year list has no 2030: the first year's plot, then G answers that it holds no such week
      // and puts that plot back. The address names that plot, so a reload shows it.
      const page = await env.openPage("#display=W&week=2030-01-07&adapter=ega");
      const under = "#display=W&week=1982-12-27&adapter=ega";
      await typed(page, under);
      assert.match(await screenText(page), /^No data for 2030-01-07: the data runs from 05-03-82 to 12-29-89\.$/m);
      await page.keyboard.press("Enter");
      await idle(page);
      await pause(400);  // a week's write is paced: none comes
      assert.equal(await hashOf(page), under);
      await assertReplayScreen(page, " 1{Enter} W", "the plot put back");
      await page.reload();
      await typed(page, under);
      await assertReplayScreen(page, " 1{Enter} W", "the reloaded address's plot");
      await page.close();
    });

    test("an address with a display's fields that names no screen says so over the title", async () => {
      for (const hash of ["#display=Q&week=1987-10-19&adapter=ega", "#display=W&week=19-10-87", "#week=1987-10-19"]) {
        const page = await env.openPage(hash);
        await page.waitForFunction(() => /names no screen/.test(document.getElementById("status").textContent));
        assert.match(await screenText(page), /^ +PROGRAM Velmorance$/m, hash);
        assert.equal(await keysSoFar(page), "", hash);
        await page.close();
      }
    });

    test("Copy link before any key names the page's plain address, with its adapter where not the EGA", async () => {
      for (const [hash, want] of [["", ""], ["#adapter=cga", "#adapter=cga"]]) {
        const page = await env.openPage(hash);
        await page.click("#copy-link");
        await page.waitForFunction(() => /Link/.test(document.getElementById("status").textContent));
        const plain = await page.evaluate(() => location.origin + location.pathname);
        const status = await statusText(page);
        assert.ok(status.endsWith(`: ${plain}${want}`), status);
        await page.close();
      }
    });

    test("moves faster than the address is written leave it on the week shown last", async () => {
      const hash = "#display=L&week=1987-10-19&adapter=ega";
      const page = await env.openPage(hash);
      await typed(page, hash);
      const length = await historyLength(page);
      for (let i = 0; i < 5; ++i) await page.keyboard.press("ArrowLeft");
      await idle(page);
      const last = "#display=L&week=1987-09-14&adapter=ega";
      await page.waitForFunction((h) => decodeURIComponent(location.hash) === h, {}, last);
      await pause(600);  // no week gone by is written after it
      assert.equal(await hashOf(page), last);
      assert.equal(await historyLength(page), length);
      // A key the browser keeps (a reload's, Back's) finds the address current at once.
      for (let i = 0; i < 3; ++i) await page.keyboard.press("ArrowLeft");
      await idle(page);
      await page.keyboard.press("Control");
      assert.equal(await hashOf(page), "#display=L&week=1987-08-24&adapter=ega");
      // Copy link in the middle of a run of moves names the week shown then.
      await page.keyboard.press("ArrowRight");
      await page.keyboard.press("ArrowRight");
      await idle(page);
      await page.click("#copy-link");
      await page.waitForFunction(() => /Link/.test(document.getElementById("status").textContent));
      assert.match(await statusText(page), /#display=L&week=1987-09-07&adapter=ega/);
      await page.close();
    });

    test("a user file laid over a plot is named while it stays open, and a link lays it over again", async () => {
      const link = "#display=W&week=1987-10-19&adapter=ega&file=AVG10.DAT&year=1983&kind=weekly";
      const page = await env.openPage(link);
      await typed(page, link);
      assert.equal(await keysSoFar(page), " 7{Enter} wg1987-10-19{Enter}{F2}1983{Enter}wAVG10.DAT{Enter}");
      // A person opens the file first and then goes to the week: the same screen.
      const person = " 7{Enter} W{F2}83{Enter}wAVG10.DAT{Enter}g10-19-87{Enter}";
      await assertReplayScreen(page, person, "the plot with the user file");

      // Moves and a change of display keep the file while it stays open, the listing too.
      const length = await historyLength(page);
      await page.keyboard.press("ArrowLeft");
      await idle(page);
      assert.equal(await hashOf(page), "#display=W&week=1987-10-12&adapter=ega&file=AVG10.DAT&year=1983&kind=weekly");
      await typeScript(page, "{F1}L");
      await idle(page);
      const listing = "#display=L&week=1987-10-12&adapter=ega&file=AVG10.DAT&year=1983&kind=weekly";
      assert.equal(await hashOf(page), listing);
      assert.equal(await historyLength(page), length + 1);
      const shown = await screenText(page);
      // A reload of the listing lays the file over on a plot on the way (the listing takes no F2).
      await page.reload();
      await typed(page, listing);
      assert.equal(await keysSoFar(page), " 7{Enter} wg1987-10-12{Enter}{F2}1983{Enter}wAVG10.DAT{Enter}{F1}l");
      assert.equal(await screenText(page), shown);
      await typeScript(page, "{F1}D");
      await idle(page);
      await assertReplayScreen(page, `${person}{Left}{F1}L{F1}D`, "the 60-day plot with the file, after the reload");

      // Closed, it is named no more; replaced, the new answers are named.
      await typeScript(page, "{F2}c");
      await idle(page);
      assert.equal(await hashOf(page), "#display=D&week=1987-10-12&adapter=ega");
      await typeScript(page, "{F2}85{Enter}davg10.dat{Enter}");
      await idle(page);
      const daily = "#display=D&week=1987-10-12&adapter=ega&file=avg10.dat&year=1985&kind=daily";
      assert.equal(await hashOf(page), daily);

      // That address pasted into the same tab, after another one: the same file over the plot.
      await page.evaluate(() => { location.hash = "#display=W&week=1988-03-07&adapter=ega"; });
      await typed(page, "#display=W&week=1988-03-07&adapter=ega");
      await page.evaluate((h) => { location.hash = h; }, daily);
      await typed(page, daily);
      assert.equal(await keysSoFar(page), " 7{Enter} dg1987-10-12{Enter}{F2}1985{Enter}davg10.dat{Enter}");
      await assertReplayScreen(page, " 7{Enter} D{F2}85{Enter}davg10.dat{Enter}g10-12-87{Enter}", "the daily file's plot");
      await page.close();
    });

    test("a user file's awkward name is written whole into the address and typed back as it stands", async () => {
      const page = await env.openPage();
      const name = "A&B #1+%=2 (x).DAT";  // the fields' own characters, a blank, a percent
      await page.evaluate((n) => window.Module.FS.writeFile(`/demo/${n}`, window.Module.FS.readFile("/demo/AVG10.DAT")), name);
      await typeScript(page, ` 7{Enter} D{F2}83{Enter}w${name}{Enter}`);
      await idle(page);
      const raw = await page.evaluate(() => location.hash);
      assert.match(raw, /&file=A%26B%20%231%2B%25%3D2%20\(x\)\.DAT&year=1983&kind=weekly$/);
      // The same name in a new tab: typed as it stands; the file was the page's own, so it is not there.
      const again = await env.openPage(raw);
      await typed(again, decodeURIComponent(raw).replace(/&file=.*/, ""));
      assert.ok((await keysSoFar(again)).endsWith(`{F2}1983{Enter}w${name}{Enter}n`), await keysSoFar(again));
      assert.equal(await statusText(again), `The link's user file ${name} was not found: the screen is shown without it.`);
      await assertReplayScreen(again, " 7{Enter} D", "the plot without the file");
      await page.close();
      await again.close();
    });

    test("a key script's characters past ASCII are typed as themselves, and the keys so far name them", async () => {
      // é and ░ are keys of their own (code page 437 bytes), as a keyboard types them.
      const script = " 7{Enter} W{F2}83{Enter}wé░.DAT{Enter}";
      const page = await env.openPage(`#keys=${encodeURIComponent(script)}`);
      assert.match(await screenText(page), /^File é░\.DAT not found\.  Want to try again \(Y\/N\)\?$/m);
      assert.equal(await keysSoFar(page), script);
      // The replay reads the same script, given in UTF-8 on its command line, as the same keys.
      await assertReplayScreen(page, script, "the replay's screen for the same script");
      await page.close();
    });

    describe("a link whose user file cannot be laid over says why and shows the screen without it", () => {
      const plain = " 7{Enter} dg1987-10-19{Enter}";
      const cases = [
        ["a character no key types", "file=%E2%98%83.DAT&year=1983&kind=weekly", "",
         /cannot be typed \(its name holds a character that no key types\)/],
        ["a line end in the name", "file=AVG10.DAT%0Ax&year=1983&kind=weekly", "", /a character that no key types/],
        ["a name too long for the question", `file=${"A".repeat(256)}&year=1983&kind=weekly`, "", /longer than the 255 characters/],
        ["no year", "file=AVG10.DAT&kind=weekly", "", /its year "" is no year/],
        ["a kind of no kind", "file=AVG10.DAT&year=1983&kind=monthly", "", /neither daily nor weekly/],
        ["a year the data does not hold", "file=AVG10.DAT&year=1999&kind=weekly", "{F2}1999{Enter} ",
         /aligned to 1999, a year the data does not hold/],
        ["a file that is not there", "file=NOPE.DAT&year=1983&kind=daily", "{F2}1983{Enter}dNOPE.DAT{Enter}n",
         /user file NOPE\.DAT was not found/],
        ["one's own files, not loaded", "file=AVG10.DAT&year=1983&kind=weekly&data=own", "",
         /link to a screen of the user's own files, with their user file AVG10\.DAT laid over it; .*without the user file/],
      ];
      for (const [what, fields, dialog, says] of cases) {
        test(what, async () => {
          const page = await env.openPage(`#display=D&week=1987-10-19&adapter=ega&${fields}`);
          await typed(page, "#display=D&week=1987-10-19&adapter=ega");
          assert.equal(await keysSoFar(page), plain + dialog);
          assert.match(await statusText(page), says);
          await assertReplayScreen(page, plain, what);
          await page.close();
        });
      }
    });
  });
}
