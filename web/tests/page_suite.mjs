// The page's tests that run in every browser (chromium and firefox-esr):
// - the golden key scripts typed into the page give, at every key taken and at the end, the
//   screen's own pixels of the golden captures (tests/golden/), and the text of the last one;
// - a link with a key script reaches the replay tool's screen for those keys, and the page's
//   own link to that screen types the same keys;
// - a folder of the user's own year files reaches its year list, and a user file of it named
//   past ASCII opens through F2; a run ended by X starts again;
// - the mouse or a finger: a tap where the screen waits for any key, a swipe on a plot, a held
//   on-screen key, the on-screen Enter after the end, the text field's Enter;
// - AltGr text; messages that never move the screen; the help line uncut on a desktop; Tab
//   reaching only what is shown, and the screen's focus ring;
// - a site with a file missing or stalled, or a browser without WebAssembly, says so;
// - after one visit the page loads offline, and a new version says that it is ready.
// - the links that follow the screen, the user file laid over a plot with them (links_suite.mjs).
import { describe, test } from "node:test";
import assert from "node:assert/strict";
import { copyFileSync, cpSync, mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { assertSamePixels, demo, frameRgba, golden, goldenCases, idle, indicesToRgba, pause, readPng, replayCapture,
         screenText, site, statusText, trimText, typeScript, useBrowser } from "./page_support.mjs";
import { serve } from "./static_server.mjs";
import { displayLinkTests } from "./links_suite.mjs";

const state = (page) => page.evaluate(() => window.velmoranceTest.state());
const keysSoFar = (page) => page.evaluate(() => window.velmoranceTest.keysSoFar());

// The centre of the screen, and a point `dx` from it, in page pixels.
async function screenPoint(page, dx = 0) {
  const r = await page.$eval("#screen", (c) => { const b = c.getBoundingClientRect(); return [b.x, b.y, b.width, b.height]; });
  return { x: r[0] + r[2] / 2 + dx, y: r[1] + r[3] / 2 };
}
async function tapScreen(page) {
  const p = await screenPoint(page);
  await page.mouse.click(p.x, p.y);
  await idle(page);
}
async function swipeScreen(page, dx) {
  const from = await screenPoint(page, -dx / 2), to = await screenPoint(page, dx / 2);
  await page.mouse.move(from.x, from.y);
  await page.mouse.down();
  await page.mouse.move(to.x, to.y, { steps: 5 });
  await page.mouse.up();
  await idle(page);
}

export function pageSuite(name, launch, more = () => {}) {
  describe(name, () => {
    const env = useBrowser(launch);

    describe("golden key scripts typed into the page", () => {
      const cases = goldenCases();
      test("the golden replay test names its demo cases", () => assert.ok(cases.length >= 5, JSON.stringify(cases)));
      for (const c of cases) {
        test(c.name, async () => {
          const page = await env.openPage(c.adapter === "ega" ? "" : `#adapter=${c.adapter}`);
          await page.evaluate(() => window.velmoranceTest.startRecording());
          await typeScript(page, c.keys);
          await idle(page);
          const palette = await page.evaluate(() => window.velmoranceTest.palette());
          const frames = await page.evaluate(() => window.velmoranceTest.recorded());
          const dir = join(golden, c.name);
          const names = readdirSync(dir).filter((n) => n.endsWith(".png")).sort();
          assert.equal(frames.length, names.length, `captures of ${c.name}: ${names.join(" ")}`);
          // NNNN.png sort before last.png, as the frames come: one at each key taken, then the end.
          names.forEach((file, i) => {
            assertSamePixels({ ...frames[i], rgba: indicesToRgba(frames[i], palette) }, readPng(join(dir, file)),
                             `${c.name}/${file}`);
          });
          assert.equal(await screenText(page), trimText(readFileSync(join(dir, "last.txt"), "utf8")), `${c.name}: the text twin`);
          assert.deepEqual(await state(page), { running: false, ended: 0, folder: "/demo" });
          await page.close();
        });
      }
    });

    describe("a link with a key script", () => {
      const script = "{Enter}7{Enter}{Enter}D";
      let expected;
      test("reaches the 60-day plot (raw braces, percent-encoded)", async () => {
        expected = replayCapture(script);
        for (const hash of [`#keys=${script}`, `#keys=${encodeURIComponent(script)}`]) {
          const page = await env.openPage(hash);
          assertSamePixels(await frameRgba(page), expected.png, hash);
          assert.equal(await screenText(page), trimText(expected.text));
          assert.equal(await keysSoFar(page), script);
          await page.close();
        }
      });

      test("the page's own link types the keys so far", async () => {
        const page = await env.openPage();
        await typeScript(page, script);
        await idle(page);
        await page.click("#copy-link");
        const link = await page.evaluate(() => window.velmoranceTest.linkTo(window.velmoranceTest.keysSoFar()));
        assert.match(link, /#keys=\{Enter\}7\{Enter\}\{Enter\}D$/);
        await page.waitForFunction(() => /Link/.test(document.getElementById("status").textContent));
        // The keyboard is the program's again: Right moves a week.
        await page.keyboard.press("ArrowRight");
        await idle(page);
        assert.equal(await screenText(page), trimText(replayCapture(`${script}{Right}`).text));
        const again = await env.openPage(link.slice(link.indexOf("#")));
        assertSamePixels(await frameRgba(again), expected.png, link);
        await page.close();
        await again.close();
      });

      test("a script with an unknown key name says so, the keys before it typed", async () => {
        const page = await env.openPage(`#keys=${script}{Nope}{Left}`);
        assert.match(await statusText(page), /typed up to a fault: unknown key name \{Nope\} in the key script \(after 5 keys\)/);
        assert.equal(await screenText(page), trimText(replayCapture(script).text));
        await page.close();
      });

      test("a script of 5,000 keys, most of which change nothing, ends on the replay's screen", async () => {
        // A key the screens do not take, nine times, then a week's move: 5 + 499 x 10 keys.
        const long = script + Array.from({ length: 499 }, (_, i) => `zzzzzzzzz${i % 2 ? "{Right}" : "{Left}"}`).join("");
        const page = await env.openPage(`#keys=${long}`);
        const last = replayCapture(long);
        assertSamePixels(await frameRgba(page), last.png, "the last screen");
        assert.equal(await keysSoFar(page), long);
        await page.close();
      });
    });

    test("a folder of one's own year files reaches its year list", async () => {
      const folder = mkdtempSync(join(tmpdir(), "velmorance-own-"));
      try {
        for (const file of ["DJ84.DJA", "VOL84.DJA", "DJ86N.DJA", "VOL86N.DJA"]) copyFileSync(join(demo, file), join(folder, file));
        const page = await env.openPage();
        const input = await page.$(name === "firefox" ? "#files-input" : "#folder-input");
        if (name === "firefox") await input.uploadFile(...readdirSync(folder).map((f) => join(folder, f)));
        else await input.uploadFile(folder);
        await page.waitForFunction(() => window.velmoranceTest.state().folder === "/own");
        await page.waitForFunction(() => /following years/.test(window.velmoranceTest.text()));
        await idle(page);
        const text = await screenText(page);
        assert.match(text, /Data for the following years has been found:\n +1 +1984\n +2 +1986\n/);
        assert.doesNotMatch(text, /1987/);
        // The user's data, browsed: the first year's 52-week plot.
        await typeScript(page, "1{Enter} W");
        await idle(page);
        assert.match(await screenText(page), /52-Week Plot/i);
        await page.close();
      } finally {
        rmSync(folder, { recursive: true, force: true });
      }
    });

    test("one's own user file named past ASCII opens through F2, its name typed in the text field", async () => {
      const folder = mkdtempSync(join(tmpdir(), "velmorance-own-"));
      try {
        for (const file of ["DJ83.DJA", "VOL83.DJA"]) copyFileSync(join(demo, file), join(folder, file));
        // The same values under a name past ASCII and under an ASCII one.
        for (const file of ["données.txt", "PLAIN.TXT"]) copyFileSync(join(demo, "AVG10.DAT"), join(folder, file));
        const page = await env.openPage();
        const input = await page.$(name === "firefox" ? "#files-input" : "#folder-input");
        if (name === "firefox") await input.uploadFile(...readdirSync(folder).map((f) => join(folder, f)));
        else await input.uploadFile(folder);
        // The title passed by, as for any folder of one's own, and its one year taken: the help screen.
        await page.waitForFunction(() => window.velmoranceTest.state().folder === "/own" && /Hit anything to continue/.test(window.velmoranceTest.text()));
        await idle(page);
        await typeScript(page, " W");
        await idle(page);
        const plot = await frameRgba(page);
        await typeScript(page, "{F2}83{Enter}w");
        await idle(page);
        // é as a phone's keyboard or an input method gives it, through the text field.
        await page.click("#show-keys");
        await page.focus("#name-field");
        await page.keyboard.type("données.txt");
        await page.keyboard.press("Enter");
        await idle(page);
        assert.doesNotMatch(await screenText(page), /not found/);
        assert.match(decodeURIComponent(await page.evaluate(() => location.hash)), /&file=données\.txt&year=1983&kind=weekly/);
        const opened = await frameRgba(page);
        assert.throws(() => assertSamePixels(opened, plot, "the plot"), /differs/, "the file's markers are drawn");
        // The ASCII name's file over a fresh plot: the same screen.
        await typeScript(page, "{F2}c{F1}W{F2}83{Enter}wPLAIN.TXT{Enter}");
        await idle(page);
        assertSamePixels(await frameRgba(page), opened, "the same values under an ASCII name");
        await page.close();
      } finally {
        rmSync(folder, { recursive: true, force: true });
      }
    });

    test("the run ended by X starts again with Enter, the on-screen Enter and a tap", async () => {
      const page = await env.openPage();
      await page.click("#show-keys");
      for (const restart of ["Enter", "on-screen Enter", "tap"]) {
        await typeScript(page, " 7{Enter} Lx");
        await idle(page);
        assert.equal(await page.$eval("#restart", (e) => e.hidden), false, restart);
        if (restart === "Enter") await page.keyboard.press("Enter");
        else if (restart === "tap") await tapScreen(page);
        else await page.click('#touch-keys [data-key="Enter"]');
        await page.waitForFunction(() => window.velmoranceTest.state().running);
        await idle(page);
        assert.match(await screenText(page), /Hit any key to continue/, restart);
        assert.equal(await page.$eval("#restart", (e) => e.hidden), true, restart);
      }
      await page.close();
    });

    test("taps answer the screens that wait for any key, a swipe on a plot moves a week, a tap there nothing", async () => {
      const page = await env.openPage();
      await tapScreen(page);                       // the title
      await typeScript(page, "7{Enter}");
      await idle(page);
      await tapScreen(page);                       // the help screen
      await typeScript(page, "D");
      await idle(page);
      const plot = await screenText(page);
      await tapScreen(page);                       // nothing on a plot
      assert.equal(await screenText(page), plot);
      await swipeScreen(page, -200);               // to the left: the week after
      await swipeScreen(page, 200);
      await swipeScreen(page, 200);                // to the right: the week before
      assert.equal(await keysSoFar(page), " 7{Enter} D{Right}{Left}{Left}");
      assert.equal(await screenText(page), trimText(replayCapture(" 7{Enter} D{Left}").text));
      await page.close();
    });

    test("a notch of the wheel over the screen is a week, a touchpad's small steps add up to one", async () => {
      const page = await env.openPage("#keys={Enter}7{Enter}{Enter}D");
      await idle(page);
      const wheel = async (deltaY) => {
        const p = await screenPoint(page);
        await page.mouse.move(p.x, p.y);
        await page.mouse.wheel({ deltaY });
        await idle(page);
      };
      await wheel(-100);                           // turned away: the week before
      await wheel(-100);
      await wheel(100);                            // towards: the week after
      for (let i = 0; i < 3; i++) await wheel(40); // 120 pixels of a touchpad: one notch
      await wheel(-20);                            // 20 back of the 20 left over: nothing
      assert.equal(await keysSoFar(page), "{Enter}7{Enter}{Enter}D{Left}{Left}{Right}{Right}");
      assert.equal(await screenText(page), trimText(replayCapture(" 7{Enter} D").text));
      assert.equal(await page.evaluate(() => window.scrollY), 0, "the page does not scroll");
      await page.close();
    });

    test("a held on-screen key repeats until it is let go; the text field's Enter gives the screen the focus", async () => {
      const page = await env.openPage("#keys={Enter}1{Enter}{Enter}L");
      await page.click("#show-keys");
      const key = await page.$('#touch-keys [data-key="ArrowRight"]');
      const box = await key.boundingBox();
      await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
      await page.mouse.down();
      await pause(1200);
      await page.mouse.up();
      await idle(page);
      const moves = (await keysSoFar(page)).split("{Right}").length - 1;
      await pause(300);
      await idle(page);
      assert.equal((await keysSoFar(page)).split("{Right}").length - 1, moves, "no key after the release");
      // A press and half a second, then about 30 a second: well over one, and no more than the time allows.
      assert.ok(moves >= 4 && moves <= 40, `${moves} moves in 1.2 s`);
      await page.click("#name-field");
      await page.keyboard.press("Enter");
      assert.equal(await page.evaluate(() => document.activeElement.id), "screen");
      await page.close();
    });

    test("AltGr (or Ctrl+Alt giving one character) types its character", async () => {
      const page = await env.openPage();
      await typeScript(page, " 7{Enter} W{F2}83{Enter}w");
      await idle(page);
      await page.keyboard.down("Control");
      await page.keyboard.down("Alt");
      await page.keyboard.press("Backslash");
      await page.keyboard.up("Alt");
      await page.keyboard.up("Control");
      await idle(page);
      assert.equal(await screenText(page), trimText(replayCapture(" 7{Enter} W{F2}83{Enter}w\\").text));
      await page.close();
    });

    test("messages never move the screen; a message fades, a failure stays until the next action", async () => {
      const page = await env.openPage("#keys={Enter}{Nope}");
      const box = () => page.$eval("#screen", (c) => JSON.stringify(c.getBoundingClientRect()));
      const before = await box();
      assert.match(await statusText(page), /unknown key name/);
      assert.equal(await page.$eval("#status", (e) => e.classList.contains("failure")), true);
      await page.keyboard.press("Enter");
      await idle(page);
      assert.equal(await statusText(page), "", "the failure goes at the next key");
      await page.click("#copy-link");
      await page.waitForFunction(() => /Link/.test(document.getElementById("status").textContent));
      assert.equal(await box(), before);
      // The page's own timer, run at once: the message fades and goes.
      await page.evaluate(() => window.velmoranceTest.fadeNow());
      assert.equal(await statusText(page), "");
      assert.equal(await box(), before);
      await page.close();
    });

    test("the help line stands uncut on a desktop at any size, beside the screen or in the toolbar", async () => {
      for (const [width, height] of [[1024, 768], [1280, 960], [1366, 768], [1920, 1080]]) {
        const page = await env.openPage("", { viewport: { width, height } });
        const help = await page.evaluate(() => {
          const e = document.getElementById("help");
          const [box, screen] = [e, document.getElementById("screen")].map((b) => b.getBoundingClientRect().toJSON());
          return { text: e.innerText, scroll: [e.scrollWidth, e.scrollHeight], client: [e.clientWidth, e.clientHeight], box, screen };
        });
        const where = `${width} x ${height}: ${JSON.stringify(help)}`;
        assert.ok(help.text.length > 20, where);
        assert.ok(help.scroll[0] <= help.client[0] && help.scroll[1] <= help.client[1], `uncut: ${where}`);
        const apart = (a, b) => a.right <= b.left || b.right <= a.left || a.bottom <= b.top || b.bottom <= a.top;
        assert.ok(apart(help.box, help.screen), `beside the screen or above it, not over it: ${where}`);
        await page.close();
      }
    });

    test("Tab reaches only what is shown, and the screen shows when it has the focus", async () => {
      const page = await env.openPage();
      const ring = () => page.$eval("#stage", (s) => getComputedStyle(s, "::after").borderTopStyle);
      assert.equal(await page.evaluate(() => document.activeElement.id), "screen");
      assert.equal(await ring(), "solid");
      const seen = [];
      for (let i = 0; i < 14; ++i) {
        await page.keyboard.press("Tab");
        seen.push(await page.evaluate(() => {
          const e = document.activeElement;
          const r = e.getBoundingClientRect();
          return { id: e.id || e.tagName, shown: r.width > 0 && r.height > 0 && getComputedStyle(e).visibility === "visible" };
        }));
      }
      assert.deepEqual(seen.filter((e) => !e.shown), [], JSON.stringify(seen));
      assert.ok(seen.some((e) => e.id === "save-png") && seen.some((e) => e.id === "help-link"), JSON.stringify(seen));
      await page.focus("#save-png");
      assert.equal(await ring(), "none", "no ring while a button has the focus");
      await page.close();
    });

    describe("a site that cannot start says why", () => {
      const cases = [
        { missing: "velmorance.data", says: /velmorance\.data could not be loaded \(404.*\); the site is incomplete/ },
        { missing: "velmorance.wasm", says: /velmorance\.wasm could not be loaded \(404.*\); the site is incomplete/ },
        { missing: "velmorance.js", says: /velmorance\.js could not be loaded; the site is incomplete/ },
        { missing: "page.js", says: /page\.js could not be loaded: the site is incomplete/ },
        { missing: "screen_text.js", says: /screen_text\.js could not be loaded: the site is incomplete/ },
        { missing: "page.css", says: /page\.css could not be loaded: the site is incomplete/ },
      ];
      for (const c of cases) {
        test(`without ${c.missing}`, async () => {
          env.server.missing.add(c.missing);
          try {
            const page = await env.openPage("", { started: false, errors: true });
            await page.waitForFunction((pattern) => new RegExp(pattern).test(document.getElementById("status").textContent),
                                       { timeout: 5000 }, c.says.source).catch(() => {});
            assert.match(await statusText(page), c.says);
            await page.close();
          } finally {
            env.server.missing.delete(c.missing);
          }
        });
      }

      test("without WebAssembly", async () => {
        const page = await env.openPage("", { started: false, beforeLoad: () => { delete window.WebAssembly; } });
        assert.match(await statusText(page), /cannot run the program: it has no WebAssembly/);
        await page.close();
      });

      test("a load that has not finished in 20 seconds (a server that never answers, the page's timer at once)", async () => {
        env.server.hanging.add("velmorance.data");
        try {
          const page = await env.openPage("", {
            started: false, errors: true,
            beforeLoad: () => {
              const later = window.setTimeout;
              window.setTimeout = (f, ms, ...rest) => later(f, ms >= 20000 ? 0 : ms, ...rest);
            },
          });
          await page.waitForFunction(() => /20 seconds/.test(document.getElementById("status").textContent));
          assert.match(await statusText(page), /not finished loading after 20 seconds: it still awaits .*velmorance\.data/);
          await page.close();
        } finally {
          env.server.hanging.delete("velmorance.data");
        }
      });
    });

    describe("an app that works offline", () => {
      test("after one visit a reload offline shows the title; the manifest names icons that load", async () => {
        const page = await env.openPage();
        await page.evaluate(() => navigator.serviceWorker.ready);
        const manifest = await page.evaluate(async () => {
          const href = document.querySelector('link[rel="manifest"]').href;
          const m = await (await fetch(href)).json();
          const icons = [];
          for (const icon of m.icons) {
            const bitmap = await createImageBitmap(await (await fetch(new URL(icon.src, href))).blob());
            icons.push(`${bitmap.width}x${bitmap.height} ${icon.sizes}`);
          }
          return { name: m.name, display: m.display, theme: m.theme_color, icons };
        });
        assert.deepEqual(manifest, { name: "Velmorance", display: "standalone", theme: "#000000",
                                     icons: ["192x192 192x192", "512x512 512x512"] });
        await page.setOfflineMode(true);
        await page.reload({ waitUntil: "load" });
        await page.waitForFunction(() => window.velmoranceTest && window.velmoranceTest.shown());
        await idle(page);
        assert.match(await screenText(page), /PROGRAM Velmorance[\s\S]*Hit any key to continue/);
        await page.goto(`${env.server.url}help.html`, { waitUntil: "load" });
        assert.match(await page.title(), /the page's keys, buttons and gestures/);
        await page.close();
      });

      test("a new version is fetched on a visit and said to be ready", async () => {
        const copy = mkdtempSync(join(tmpdir(), "velmorance-site-"));
        const server = await serve(copy);
        try {
          cpSync(site, copy, { recursive: true });
          const page = await env.openPage("", { server });
          await page.evaluate(() => navigator.serviceWorker.ready);
          const worker = readFileSync(join(copy, "sw.js"), "utf8");
          writeFileSync(join(copy, "sw.js"), worker.replace(/const VERSION = "(\w+)"/, 'const VERSION = "$1-next"'));
          await page.reload({ waitUntil: "load" });
          await page.waitForFunction(() => /new version of the page is ready/.test(document.getElementById("status").textContent));
          await page.close();
        } finally {
          await server.close();
          rmSync(copy, { recursive: true, force: true });
        }
      });
    });

    displayLinkTests(env);

    more(env);
  });
}
