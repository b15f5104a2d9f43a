// Drives Firefox ESR for the page's tests (tests/web/page_driver.py), through puppeteer-core
// over WebDriver BiDi: Debian has no geckodriver, and puppeteer speaks BiDi to Firefox itself.
//
// One request a line on standard input, one answer a line on standard output, both JSON:
//   {"id": 7, "op": "eval", "script": "return 1 + arguments[0];", "args": [2]}
//   {"id": 7, "value": 3}            or            {"id": 7, "error": "what went wrong"}
// Every answer carries the id of its request, so that the caller can tell a late answer from
// the one it waits for. The first line out is {"ready": true, "version": "..."} once Firefox
// runs, or {"error": "..."} if it could not be started.
//
// Usage: node firefox_bridge.mjs '{"executable": "/usr/bin/firefox-esr", "width": 1400, "height": 1100,
//                                  "downloads": "/folder/to/save/downloads/in"}'
// puppeteer-core is taken from web/node_modules (npm ci --prefix web), or NODE_PATH.

import {createRequire} from 'node:module';
import path from 'node:path';
import readline from 'node:readline';
import {fileURLToPath} from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const require = createRequire(path.join(here, '..', '..', 'web', 'package.json'));

const config = JSON.parse(process.argv[2] || '{}');

function say(message) {
  process.stdout.write(JSON.stringify(message) + '\n');
}

// Script bodies are written as for WebDriver's execute script: a function body that reads
// `arguments` and returns a value. They are evaluated as an expression of the page's realm,
// which no content security policy of the page applies to.
function syncExpression(script, args) {
  return `(function () { ${script}\n}).apply(null, ${JSON.stringify(args)})`;
}

function asyncExpression(script, args) {
  return `new Promise((resolve) => { (function () { ${script}\n}).apply(null, ` +
      `${JSON.stringify(args)}.concat([resolve])); })`;
}

// BigInt has no JSON; the Python side gets its decimal digits, as selenium gives nothing better.
function plain(value) {
  return JSON.parse(JSON.stringify(value === undefined ? null : value,
      (_key, item) => (typeof item === 'bigint' ? item.toString() : item)));
}

// What the page downloads is saved into `folder` as it is named, with no dialog and no panel.
function downloadPrefs(folder) {
  if (!folder) return {};
  return {
    'browser.download.dir': folder,
    'browser.download.folderList': 2,  // 2: the folder browser.download.dir names
    'browser.download.useDownloadDir': true,
    'browser.download.always_ask_before_handling_new_types': false,
    'browser.download.alwaysOpenPanel': false,
    'browser.download.start_downloads_in_tmp_dir': false,
  };
}

let browser;
let page;
const consoleErrors = [];

async function start() {
  const puppeteer = require('puppeteer-core');
  browser = await puppeteer.launch({
    browser: 'firefox',
    executablePath: config.executable || '/usr/bin/firefox-esr',
    headless: true,
    protocolTimeout: 0,  // the caller keeps its own deadlines; a long study is no fault
    defaultViewport: {width: config.width || 1400, height: config.height || 1100},
    extraPrefsFirefox: {
      // Touch events as a phone has them, so that a tap reaches the page's touch handlers.
      'dom.w3c_touch_events.enabled': 1,
      // No update checks, telemetry or first-run pages in a test browser.
      'app.update.enabled': false,
      'datareporting.policy.dataSubmissionEnabled': false,
      ...downloadPrefs(config.downloads),
    },
  });
  page = (await browser.pages())[0] || await browser.newPage();
  page.setDefaultNavigationTimeout(0);
  page.setDefaultTimeout(0);
  page.on('console', (message) => {
    if (message.type() === 'error') consoleErrors.push(`console: ${message.text()}`);
  });
  page.on('pageerror', (error) => consoleErrors.push(`uncaught: ${error && error.message || error}`));
  // A test never expects a dialog: one that opens is a fault of the page, and would block it.
  page.on('dialog', (dialog) => {
    consoleErrors.push(`the page opened a ${dialog.type()} dialog: ${dialog.message()}`);
    dialog.dismiss().catch(() => {});
  });
  return browser.version();
}

const operations = {
  async goto({url}) {
    await page.goto(url, {waitUntil: 'load'});
    return null;
  },
  async eval({script, args}) {
    return plain(await page.evaluate(syncExpression(script, args || [])));
  },
  async evalAsync({script, args}) {
    return plain(await page.evaluate(asyncExpression(script, args || [])));
  },
  async viewport({width, height}) {
    await page.setViewport({width, height});
    return null;
  },
  async screenshot() {
    return await page.screenshot({encoding: 'base64', type: 'png'});
  },
  async keys({keys}) {
    for (const key of keys) await page.keyboard.press(key);
    return null;
  },
  async type({text}) {
    await page.keyboard.type(text);
    return null;
  },
  async click({x, y}) {
    await page.mouse.click(x, y);
    return null;
  },
  async drag({points, pointer}) {
    const [first, ...rest] = points;
    if (pointer === 'touch') {
      const touch = await page.touchscreen.touchStart(first[0], first[1]);
      for (const [x, y] of rest) await touch.move(x, y);
      await touch.end();
      return null;
    }
    await page.mouse.move(first[0], first[1]);
    await page.mouse.down();
    for (const [x, y] of rest) await page.mouse.move(x, y);
    await page.mouse.up();
    return null;
  },
  async files({element, paths}) {
    const input = await page.$(`#${element}`);
    if (!input) throw new Error(`no element #${element}`);
    await input.uploadFile(...paths);
    return null;
  },
  async consoleErrors() {
    return consoleErrors.splice(0);
  },
  async close() {
    await browser.close();
    return null;
  },
};

async function main() {
  try {
    say({ready: true, version: await start()});
  } catch (error) {
    say({error: `Firefox could not be started: ${error && error.message || error}`});
    process.exit(1);
  }
  // One request at a time, in order: the tests drive one page step by step.
  const lines = readline.createInterface({input: process.stdin, crlfDelay: Infinity});
  for await (const line of lines) {
    if (!line.trim()) continue;
    let request;
    try {
      request = JSON.parse(line);
    } catch (error) {
      say({id: null, error: `not a JSON request: ${line.slice(0, 200)}`});
      continue;
    }
    const operation = operations[request.op];
    try {
      if (!operation) throw new Error(`no operation ${JSON.stringify(request.op)}`);
      say({id: request.id, value: await operation(request)});
    } catch (error) {
      say({id: request.id, error: String(error && error.message || error)});
    }
    if (request.op === 'close') break;
  }
  // Standard input closed (the tests ended, or died): Firefox must not outlive them.
  if (browser && browser.connected) await browser.close().catch(() => {});
  process.exit(0);
}

main();
