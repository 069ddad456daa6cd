// The display address's own form (web/links.js): a user file's name of any characters comes
// back whole through the address as a browser keeps it, the path's ":" and "/" readable; and
// which user files a link cannot lay over by typing their answers.
import { test } from "node:test";
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { runInNewContext } from "node:vm";
import { top } from "./page_support.mjs";

const sandbox = { URLSearchParams };
runInNewContext(readFileSync(join(top, "web/links.js"), "utf8"), sandbox);
const links = sandbox.VelmoranceLinks;

test("a user file's name comes back whole through the address", () => {
  // [name as typed, what the address holds of it]
  const names = [
    ["AVG10.DAT", "AVG10.DAT"],
    ["A:\\USER\\AVG10.DAT", "A:%5CUSER%5CAVG10.DAT"],
    ["/demo/my files/avg.dat", "/demo/my%20files/avg.dat"],
    ["A&B#C=D+E%F?G;H.DAT", "A%26B%23C%3DD%2BE%25F%3FG%3BH.DAT"],
    ["é ü ░▒.DAT", "%C3%A9%20%C3%BC%20%E2%96%91%E2%96%92.DAT"],
    ["  blanks  ", "%20%20blanks%20%20"],
  ];
  for (const [name, held] of names) {
    for (const kind of ["D", "W"]) {
      const place = { display: "W", week: "1987-10-19", own: false, file: { name, year: 1983, kind } };
      const hash = links.displayAddress(place, "cga");
      assert.ok(hash.includes(`&file=${held}&`), hash);
      // What a browser makes of the address, then what the page reads from it.
      const kept = new URL(`http://127.0.0.1/${hash}`).hash;
      assert.equal(kept, hash, "the browser keeps the address as written");
      const read = links.readDisplayAddress(kept);
      assert.equal(read.file.name, name);
      assert.equal(read.file.year, "1983");
      assert.equal(read.file.kind, kind === "D" ? "daily" : "weekly");
      assert.equal(links.displayAddress({ ...read, file: { ...read.file, kind } }, "cga"), hash);
    }
  }
  assert.equal(links.readDisplayAddress("#display=W&week=1987-10-19&adapter=ega").file, null);
});

test("a user file a link cannot lay over by typing its answers", () => {
  const typesWhole = (text) => !/[☃\n]/.test(text);  // the program's answer, for the characters here
  const file = { name: "AVG10.DAT", year: "1983", kind: "weekly" };
  // [fields that differ, the fault or null]
  const cases = [
    [{}, null],
    [{ year: "83" }, null],
    [{ kind: "Daily" }, null],
    [{ name: "A".repeat(255) }, null],
    [{ name: "" }, /no name/],
    [{ name: "A".repeat(256) }, /longer than the 255 characters/],
    [{ name: "☃.DAT" }, /a character that no key types/],
    [{ name: "AVG\n10.DAT" }, /a character that no key types/],
    [{ year: "" }, /no year/],
    [{ year: "-83" }, /no year/],
    [{ year: "19833" }, /no year/],
    [{ kind: "monthly" }, /neither daily nor weekly/],
  ];
  for (const [differs, fault] of cases) {
    const why = links.userFileFault({ ...file, ...differs }, typesWhole);
    if (fault) assert.match(why || "", fault, JSON.stringify(differs));
    else assert.equal(why, null, JSON.stringify(differs));
  }
});
