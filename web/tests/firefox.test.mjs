// The page's tests of every browser (page_suite.mjs) in Debian's firefox-esr, driven through
// WebDriver BiDi by the same puppeteer-core.
import { launchFirefox } from "./firefox.mjs";
import { pageSuite } from "./page_suite.mjs";

pageSuite("firefox", launchFirefox);
