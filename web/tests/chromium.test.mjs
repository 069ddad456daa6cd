// The page's tests in headless chromium: those of every browser (page_suite.mjs), and those
// that need the DevTools protocol: the layout on phones (touch emulation) with a layout-shift
// observer, the accessibility tree, composed text (Input.imeSetComposition / insertText), the
// PNG downloads (Browser.setDownloadBehavior), and a page without JavaScript.
import { test } from "node:test";
import assert from "node:assert/strict";
import { mkdtempSync, readdirSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { launchChromium } from "./chromium.mjs";
import { assertSamePixels, frameRgba, idle, pause, readPng, replayCapture, typeScript }
  from "./page_support.mjs";
import { pageSuite } from "./page_suite.mjs";

// The layout at each size: the screen's box, the keys' place, the toolbar's form.
const LAYOUTS = [
  { size: [844, 390], touch: true, screenHeight: 0.9, keys: "beside", menu: true },
  { size: [640, 360], touch: true, screenHeight: 0.9, keys: "beside", menu: true },
  { size: [390, 844], touch: true, screenWidth: 1, keys: "below", menu: true, turn: true },
  { size: [360, 640], touch: true, screenWidth: 1, keys: "below", menu: true, turn: true },
  { size: [1280, 960], touch: false, lessToolbar: true, menu: false },
  { size: [1024, 800], touch: false, lessToolbar: true, menu: false },
  { size: [1024, 768], touch: false, lessToolbar: true, menu: false },
  { size: [1366, 768], touch: false, lessToolbar: true, menu: false },
  { size: [1920, 1080], touch: false, lessToolbar: true, menu: false },
  { size: [1024, 768], touch: false, showKeys: true, keys: "beside", menu: false },
];
const KEY_PX = 44;  // the usual least touch target, in CSS pixels

// Whether two boxes share any area.
const overlap = (a, b) => a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;

async function layoutOf(page) {
  return page.evaluate(() => {
    const rect = (id) => { const r = document.getElementById(id).getBoundingClientRect(); return { x: r.x, y: r.y, w: r.width, h: r.height }; };
    const shown = (id) => { const e = document.getElementById(id); return e.checkVisibility(); };
    const keys = [...document.querySelectorAll("#touch-keys > *")].filter((e) => e.checkVisibility())
      .map((e) => e.getBoundingClientRect());
    const help = document.getElementById("help");
    return {
      vw: document.documentElement.clientWidth, vh: document.documentElement.clientHeight,
      screen: rect("screen"), toolbar: rect("toolbar"), keysPanel: rect("touch-keys"),
      keysInView: keys.every((r) => r.bottom <= document.documentElement.clientHeight + 0.5 && r.right <= document.documentElement.clientWidth + 0.5),
      keysShown: shown("touch-keys"), menu: shown("menu"), actions: shown("actions"), turn: shown("turn"),
      openFolder: shown("open-folder"),
      help: help.checkVisibility() && { text: help.innerText, scroll: [help.scrollWidth, help.scrollHeight],
                                        client: [help.clientWidth, help.clientHeight], box: rect("help") },
    };
  });
}

// The on-screen keys shown (their key and box) and the status line's box.
async function keysAndStatus(page) {
  return page.evaluate(() => {
    const box = (e) => { const r = e.getBoundingClientRect(); return { x: r.x, y: r.y, w: r.width, h: r.height }; };
    const keys = [...document.querySelectorAll("#touch-keys > *")].filter((e) => e.checkVisibility({ visibilityProperty: true }))
      .map((e) => ({ key: e.dataset.key || e.id, ...box(e) }));
    const status = document.getElementById("status");
    return { keys, status: status.checkVisibility() ? box(status) : null, statusText: status.textContent };
  });
}

pageSuite("chromium", launchChromium, (env) => {
  for (const c of LAYOUTS) {
    const [width, height] = c.size;
    test(`the layout at ${width} x ${height}${c.touch ? " (touch)" : ""}${c.showKeys ? " with the keys shown" : ""}, with no layout shift at its messages`, async () => {
      const page = await env.openPage("#keys={Enter}7{Enter}{Enter}D", {
        viewport: { width, height }, touch: c.touch,
        beforeLoad: () => {
          window.shifts = [];
          // A shift just after the user's own input (showing the keys) is not the page's.
          new PerformanceObserver((list) => window.shifts.push(...list.getEntries().filter((e) => !e.hadRecentInput).map((e) => `${e.value} at ${Math.round(e.startTime)} ms: ${e.sources.map((s) => s.node && (s.node.id || s.node.nodeName)).join(" ")}`)))
            .observe({ type: "layout-shift", buffered: true });
        },
      });
      if (c.showKeys) {
        await page.click("#show-keys");
        await page.waitForFunction(() => document.getElementById("touch-keys").checkVisibility());
      }
      const l = await layoutOf(page);
      const where = JSON.stringify(l);
      if (c.screenHeight) assert.ok(l.screen.h >= c.screenHeight * l.vh, `screen height: ${where}`);
      if (c.screenWidth) assert.equal(l.screen.w, l.vw, `screen width: ${where}`);
      if (c.lessToolbar) {
        assert.ok(l.toolbar.h < 50, `one row of toolbar: ${where}`);
        assert.ok(l.screen.h >= l.vh - l.toolbar.h - 1 || l.screen.w >= l.vw - 1, `screen: ${where}`);
      }
      assert.equal(l.keysShown, c.touch || Boolean(c.showKeys), `on-screen keys from the start on a touch screen: ${where}`);
      if (c.keys === "beside") assert.ok(l.keysPanel.x >= l.screen.x + l.screen.w - 0.5, `keys beside: ${where}`);
      if (c.keys === "below") assert.ok(l.keysPanel.y >= l.screen.y + l.screen.h - 0.5, `keys below: ${where}`);
      if (c.keys) assert.ok(l.keysInView, `every key within the viewport: ${where}`);
      assert.equal(l.menu, c.menu, `the toolbar as one Menu button: ${where}`);
      assert.equal(l.actions, !c.menu, where);
      assert.equal(l.turn, Boolean(c.turn), `the line suggesting to turn the phone: ${where}`);
      if (l.help) {
        assert.ok(l.help.scroll[0] <= l.help.client[0] && l.help.scroll[1] <= l.help.client[1], `the help line uncut: ${where}`);
        assert.ok(!overlap(l.help.box, l.screen), `the help line clear of the screen: ${where}`);
      }
      // A long message lies where it covers no key.
      await page.evaluate(() => document.getElementById("copy-link").click());
      await page.waitForFunction(() => /Link/.test(document.getElementById("status").textContent));
      const m = await keysAndStatus(page);
      assert.ok(m.status && m.status.x >= 0 && m.status.x + m.status.w <= l.vw + 0.5 && m.status.y + m.status.h <= l.vh + 0.5,
                `the message within the viewport: ${JSON.stringify(m)}`);
      assert.deepEqual(m.keys.filter((k) => overlap(k, m.status)), [], `keys under the message: ${JSON.stringify(m)}`);
      // Where it scrolls in its slot, its fading foot says there is more, until the foot is seen.
      const more = () => page.$eval("#status", (e) => ({ cut: e.scrollHeight > e.clientHeight + 1, shown: e.classList.contains("more") }));
      const before = await more();
      assert.equal(before.shown, before.cut, `the sign of more: ${JSON.stringify(before)}`);
      if (before.cut) {
        await page.$eval("#status", (e) => { e.scrollTop = e.scrollHeight; });
        await page.waitForFunction(() => !document.getElementById("status").classList.contains("more"));
      }
      // Messages: a failure, one that fades, and "Saving…".
      await typeScript(page, "{F2}");
      await page.evaluate(() => document.getElementById("save-png").click());
      await idle(page);
      await page.evaluate(() => window.velmoranceTest.fadeNow());
      await pause(100);
      assert.deepEqual(await page.evaluate(() => window.shifts), [], "layout shifts");
      assert.deepEqual(await layoutOf(page).then((n) => n.screen), l.screen);
      // On a touch screen every key is KEY_PX or more each way, in one set or, where they do not
      // all fit, in two with a key to switch between them.
      if (c.touch) {
        const sets = [await keysAndStatus(page)];
        if (sets[0].keys.some((k) => k.key === "key-set")) {
          await page.click("#key-set");
          sets.push(await keysAndStatus(page));
          assert.deepEqual(await layoutOf(page).then((n) => n.screen), l.screen, "the screen as it was after a switch");
        }
        // The text field's hint shown whole.
        const hint = await page.$eval("#name-field", (f) => {
          const s = getComputedStyle(f);
          const measure = document.createElement("canvas").getContext("2d");
          measure.font = `${s.fontWeight} ${s.fontSize} ${s.fontFamily}`;
          return { text: f.placeholder, width: measure.measureText(f.placeholder).width,
                   room: f.clientWidth - parseFloat(s.paddingLeft) - parseFloat(s.paddingRight) };
        });
        assert.ok(hint.width <= hint.room, `the text field's hint cut: ${JSON.stringify(hint)}`);
        const small = sets.flatMap((set) => set.keys).filter((k) => k.w < KEY_PX || k.h < KEY_PX);
        assert.deepEqual(small, [], `keys under ${KEY_PX} px`);
        const reached = new Set(sets.flatMap((set) => set.keys.map((k) => k.key)));
        const all = await page.$$eval("#touch-keys [data-key]", (keys) => keys.map((k) => k.dataset.key));
        assert.deepEqual(all.filter((k) => !reached.has(k)), [], "keys that cannot be reached");
      }
      await page.close();
    });
  }

  test("after the end the message is readable beside \"Start again\" at every touch layout", async () => {
    for (const c of LAYOUTS.filter((l) => l.touch)) {
      const [width, height] = c.size;
      const page = await env.openPage("#keys={Enter}7{Enter}{Enter}D", { viewport: { width, height }, touch: true });
      await typeScript(page, "x");
      await idle(page);
      const l = await page.evaluate(() => {
        const rect = (id) => document.getElementById(id).getBoundingClientRect().toJSON();
        return { vw: document.documentElement.clientWidth, status: rect("status"), menu: rect("menu"), restart: rect("restart") };
      });
      const where = `${width} x ${height}: ${JSON.stringify(l)}`;
      const apart = (a, b) => a.right <= b.left || b.right <= a.left || a.bottom <= b.top || b.bottom <= a.top;
      assert.ok(l.status.width >= 140 && l.status.left >= 0 && l.status.right <= l.vw, where);
      assert.ok(apart(l.status, l.menu) && apart(l.status, l.restart), `clear of the buttons: ${where}`);
      const m = await keysAndStatus(page);
      assert.deepEqual(m.keys.filter((k) => overlap(k, m.status)), [], `keys under the message: ${where}`);
      await page.close();
    }
  });

  test("the Menu button opens the toolbar's buttons and closes again, also at a tap just after swipes", async () => {
    const page = await env.openPage("#keys={Enter}7{Enter}{Enter}D", { viewport: { width: 844, height: 390 }, touch: true });
    const b = await (await page.$("#screen")).boundingBox();
    const y = b.y + b.height / 2;
    for (const [from, to] of [[b.x + 100, b.x + 300], [b.x + 300, b.x + 100]]) {
      await page.touchscreen.touchStart(from, y);
      await page.touchscreen.touchMove(to, y);
      await page.touchscreen.touchEnd();
      await idle(page);
    }
    assert.equal(await page.evaluate(() => window.velmoranceTest.keysSoFar()), "{Enter}7{Enter}{Enter}D{Left}{Right}");
    const menu = await (await page.$("#menu")).boundingBox();
    await page.touchscreen.tap(menu.x + menu.width / 2, menu.y + menu.height / 2);
    await page.waitForFunction(() => document.getElementById("copy-link").checkVisibility(), { timeout: 2000 });
    await page.click("#menu");
    assert.equal(await page.$eval("#copy-link", (e) => e.checkVisibility()), false);
    await page.click("#menu");
    assert.equal(await page.$eval("#copy-link", (e) => e.checkVisibility()), true);
    await page.click("#show-text");
    assert.equal(await page.$eval("#copy-link", (e) => e.checkVisibility()), false);
    assert.equal(await page.$eval("#screen-text", (e) => e.checkVisibility()), true);
    await page.close();
  });

  test("on a touch screen: taps on the screen and the on-screen keys, a swipe on a plot", async () => {
    const page = await env.openPage("", { viewport: { width: 844, height: 390 }, touch: true });
    const centre = async (selector, dx = 0) => {
      const b = await (await page.$(selector)).boundingBox();
      return { x: b.x + b.width / 2 + dx, y: b.y + b.height / 2 };
    };
    const tap = async (selector) => {
      const p = await centre(selector);
      await page.touchscreen.tap(p.x, p.y);
      await idle(page);
    };
    await tap("#screen");                                   // the title
    await tap('#touch-keys [data-key="7"]');
    await tap('#touch-keys [data-key="Enter"]');
    await tap("#screen");                                   // the help screen
    await tap('#touch-keys [data-key="d"]');
    const from = await centre("#screen", 100), to = await centre("#screen", -100);
    await page.touchscreen.touchStart(from.x, from.y);
    await page.touchscreen.touchMove(to.x, to.y);
    await page.touchscreen.touchEnd();
    await idle(page);
    assert.equal(await page.evaluate(() => window.velmoranceTest.keysSoFar()), " 7{Enter} d{Right}");
    await page.close();
  });

  test("full screen: the screen alone on a keyboard device, with the on-screen keys on a touch screen", async () => {
    for (const touch of [false, true]) {
      const page = await env.openPage("", touch ? { viewport: { width: 844, height: 390 }, touch } : {});
      if (touch) {
        await page.click("#menu");
        await page.click("#fullscreen");
      } else {
        await page.keyboard.down("Alt");
        await page.keyboard.press("Enter");
        await page.keyboard.up("Alt");
      }
      await page.waitForFunction(() => document.body.classList.contains("fullscreen"));
      const shown = await page.evaluate(() => ["toolbar", "screen", "touch-keys", "leave-fullscreen"]
        .map((id) => document.getElementById(id).checkVisibility()));
      assert.deepEqual(shown, [false, true, touch, touch], `touch: ${touch}`);
      assert.equal(await page.evaluate(() => document.activeElement.id), "screen");
      await page.close();
    }
  });

  test("a screen reader hears a summary of each new screen, not the whole of it", async () => {
    const page = await env.openPage("#keys={Enter}4{Enter}{Enter}L{Right}");
    // What it hears once the screens stop going by: the summary follows the last of them.
    const heard = async (wanted) => {
      for (const until = Date.now() + 3000; ;) {
        const tree = await page.accessibility.snapshot({ interestingOnly: false });
        const texts = [];
        const walk = (node) => { if (node.name) texts.push(node.name); (node.children || []).forEach(walk); };
        walk(tree);
        if (texts.some(wanted) || Date.now() > until) return texts;
        await pause(50);
      }
    };
    let texts = await heard((t) => /^Hourly listing\. Data is the week BEFORE Monday, \d\d-\d\d-85\. DJIA at the last hour: MON [\d,.]+, TUES/.test(t));
    assert.ok(texts.some((t) => /^Hourly listing\. Data is the week BEFORE Monday, \d\d-\d\d-85\. DJIA at the last hour: MON [\d,.]+, TUES/.test(t)),
              texts.join(" | "));
    assert.ok(!texts.some((t) => /Opening, then hourly DJIA/.test(t)), "the whole screen is not read out");
    const plot = "60-Day Plot of DJIA. Last point is the Friday BEFORE Monday, 10-07-85";
    await typeScript(page, "{F1}D");
    await idle(page);
    texts = await heard((t) => t === plot);
    assert.ok(texts.includes(plot), texts.join(" | "));
    const prompt = "Enter year of data alignment (88, 89, etc.):";
    await typeScript(page, "{F2}");
    await idle(page);
    texts = await heard((t) => t === prompt);
    assert.ok(texts.includes(prompt), texts.join(" | "));
    await page.close();
  });

  test("a composition of AVG10.DAT in the text field opens the user file", async () => {
    const script = " 7{Enter} W{F2}83{Enter}w";
    const page = await env.openPage();
    await typeScript(page, script);
    await idle(page);
    await page.click("#show-keys");
    await page.focus("#name-field");
    const session = await page.createCDPSession();
    const name = "AVG10.DAT";
    for (let i = 1; i <= name.length; ++i) {
      await session.send("Input.imeSetComposition", { text: name.slice(0, i), selectionStart: i, selectionEnd: i });
    }
    await session.send("Input.insertText", { text: name });
    await page.keyboard.press("Enter");
    await idle(page);
    assert.equal(await page.evaluate(() => window.velmoranceTest.keysSoFar()), `${script}${name}{Enter}`);
    assertSamePixels(await frameRgba(page), replayCapture(`${script}${name}{Enter}`).png, "the plot with the user file");
    await page.close();
  });

  test("Save PNG downloads the capture, PNG as shown the 4:3 picture, under names that say what they hold", async () => {
    const script = " 7{Enter} W{Left}";
    const expected = replayCapture(script).png;
    const downloads = mkdtempSync(join(tmpdir(), "velmorance-downloads-"));
    try {
      const page = await env.openPage();
      const session = await page.createCDPSession();
      await session.send("Browser.setDownloadBehavior",
                         { behavior: "allow", downloadPath: downloads, browserContextId: page.browserContext().id });
      await typeScript(page, script);
      await idle(page);
      const saving = await page.evaluate(() => {
        document.getElementById("save-png").click();
        return document.getElementById("status").textContent;
      });
      assert.equal(saving, "Saving…", "said at once");
      await page.keyboard.press("PrintScreen");
      await page.click("#save-shown");
      const names = async () => readdirSync(downloads).filter((n) => n.endsWith(".png")).sort();
      for (let i = 0; i < 100 && (await names()).length < 3; ++i) await pause(50);
      const files = await names();
      const stamp = "\\d{4}-\\d\\d-\\d\\d-\\d{6}";
      assert.equal(files.length, 3, files.join(" "));
      const captures = files.filter((f) => new RegExp(`^velmorance-${stamp}-52-week-1987-12-21(-2)?\\.png$`).test(f));
      assert.equal(captures.length, 2, `two captures under two names: ${files.join(" ")}`);
      const shown = files.find((f) => new RegExp(`^velmorance-${stamp}-52-week-1987-12-21-shown\\.png$`).test(f));
      assert.ok(shown, files.join(" "));
      for (const file of captures) assertSamePixels(readPng(join(downloads, file)), expected, file);
      // As shown: 1280 x 960, each pixel doubled across; where three rows of the capture are
      // alike, the row at the middle of the middle one is that row.
      const big = readPng(join(downloads, shown));
      assert.equal(`${big.width}x${big.height}`, "1280x960");
      const row = (img, y) => img.rgba.subarray(y * img.width * 4, (y + 1) * img.width * 4);
      let compared = 0;
      for (let y = 1; y + 1 < expected.height; ++y) {
        const r = row(expected, y);
        if (!r.equals(row(expected, y - 1)) || !r.equals(row(expected, y + 1))) continue;
        const doubled = Buffer.alloc(r.length * 2);
        for (let x = 0; x < expected.width; ++x) {
          r.copy(doubled, x * 8, x * 4, x * 4 + 4);
          r.copy(doubled, x * 8 + 4, x * 4, x * 4 + 4);
        }
        const middle = Math.floor((y + 0.5) * big.height / expected.height);
        assert.ok(Buffer.from(row(big, middle)).equals(doubled), `shown row ${middle} (capture row ${y})`);
        ++compared;
      }
      assert.ok(compared >= 20, `${compared} rows compared`);
      await page.close();
    } finally {
      rmSync(downloads, { recursive: true, force: true });
    }
  });

  test("without JavaScript the page says that it needs it", async () => {
    const context = await env.browser.createBrowserContext();
    const page = await context.newPage();
    await page.setJavaScriptEnabled(false);
    await page.goto(env.server.url, { waitUntil: "load" });
    assert.match(await page.$eval("noscript", (e) => e.textContent), /needs JavaScript/);
    const shown = await page.evaluate(() => document.querySelector(".noscript") && document.querySelector(".noscript").checkVisibility());
    assert.equal(shown, true);
    await context.close();
  });
});
