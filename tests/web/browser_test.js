#!/usr/bin/env node
// The browser build end to end, in Debian's Chromium, headless, through real touch events: for
// each screen shape a fresh browser opens the served page with that viewport and touch
// emulation, waits for the start scene and photographs it, opens the first level, plays it by
// the pulls the board asks for until the game logs "event solved 1 1", clicks Continue with the
// mouse, reloads the page and finds the progress kept. At the first shape it then hides and
// shows the page (background and foreground), turns the page on its side and finds the scene
// fitted between bars, and finds that a damaged saved state starts with the defaults. The
// photographs are checked for drawn content by sampled pixels and kept in the output folder.
//
//   browser_test.js --site DIR --out DIR [--shape NAME:WxH@DPR]... [--frame-time]
//
// --frame-time instead measures the page's own frame timing for ten seconds on a board whose
// band is pulled and let go over and over (it vibrates as it springs back), and prints it.
"use strict";
const { spawn } = require("child_process");
const fs = require("fs");
const os = require("os");
const path = require("path");
const png = require("./png");

const kDefaultShapes = ["phone-390:390x844@3", "phone-360:360x800@3", "tablet-820:820x1180@2"];
const kChromium = process.env.TANGLOOM_CHROMIUM || "/usr/bin/chromium";
const kServer = path.join(__dirname, "..", "..", "host", "web", "serve.py");

function parseArguments(argv) {
  const options = { shapes: [], frameTime: false, site: "", out: "" };
  for (let i = 0; i < argv.length; ++i) {
    const a = argv[i];
    if (a === "--site") options.site = argv[++i];
    else if (a === "--out") options.out = argv[++i];
    else if (a === "--shape") options.shapes.push(argv[++i]);
    else if (a === "--frame-time") options.frameTime = true;
    else throw new Error("unknown argument " + a);
  }
  if (!options.site || !options.out) throw new Error("--site and --out are needed");
  if (options.shapes.length === 0) options.shapes = kDefaultShapes;
  options.shapes = options.shapes.map((text) => {
    const m = text.match(/^([\w-]+):(\d+)x(\d+)@(\d+(\.\d+)?)$/);
    if (!m) throw new Error("a shape is NAME:WxH@DPR, not " + text);
    return { name: m[1], width: +m[2], height: +m[3], scale: +m[4] };
  });
  return options;
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Starts the page's server on a free port; resolves to its address.
function startServer(site) {
  return new Promise((resolve, reject) => {
    const server = spawn("python3", [kServer, site, "--port", "0"], { stdio: ["ignore", "pipe", "inherit"] });
    server.stdout.once("data", (chunk) => resolve({ server, address: chunk.toString().trim() }));
    server.once("exit", (code) => reject(new Error("the page server stopped: " + code)));
  });
}

// A fresh Chromium with its own profile; resolves once its debugging port is known.
async function startBrowser() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "tangloom-chromium-"));
  const args = ["--headless=new", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
                "--remote-debugging-port=0", "--user-data-dir=" + profile, "--no-first-run",
                "--no-default-browser-check", "--disable-background-timer-throttling",
                "--disable-renderer-backgrounding", "about:blank"];
  // Chromium refuses to run as root with its sandbox; elsewhere the sandbox stays on.
  if (process.getuid && process.getuid() === 0) args.unshift("--no-sandbox");
  const browser = spawn(kChromium, args, { stdio: ["ignore", "ignore", "pipe"] });
  browser.stderr.on("data", () => {});
  const portFile = path.join(profile, "DevToolsActivePort");
  for (let i = 0; i < 300; ++i) {
    if (fs.existsSync(portFile)) {
      const port = +fs.readFileSync(portFile, "utf8").split("\n")[0];
      if (port > 0) return { browser, port, profile };
    }
    await sleep(100);
  }
  browser.kill();
  throw new Error("Chromium did not open its debugging port");
}

class Page {
  constructor(client, shape, out) {
    this.client = client;
    this.shape = shape;
    this.out = out;
    this.lines = [];
    this.problems = [];
  }

  async open() {
    const { Runtime, Page: P, Emulation } = this.client;
    Runtime.consoleAPICalled(({ args }) => {
      const text = args.map((a) => (a.value !== undefined ? String(a.value) : a.description || "")).join(" ");
      this.lines.push(text);
      if (process.env.TANGLOOM_WEB_TEST_VERBOSE) console.log(`[${this.shape.name}] ${text}`);
    });
    Runtime.exceptionThrown(({ exceptionDetails }) => {
      const what = exceptionDetails.exception ? exceptionDetails.exception.description : exceptionDetails.text;
      this.problems.push("page error: " + what);
    });
    await Runtime.enable();
    await P.enable();
    await this.turn(false);
    await Emulation.setTouchEmulationEnabled({ enabled: true, maxTouchPoints: 5 });
  }

  // The page's viewport in its shape, or turned on its side (a phone rotated).
  async turn(sideways) {
    const { width, height, scale } = this.shape;
    await this.client.Emulation.setDeviceMetricsOverride({ width: sideways ? height : width,
                                                           height: sideways ? width : height,
                                                           deviceScaleFactor: scale, mobile: true });
  }

  async navigate(url) {
    this.lines = [];
    await this.client.Page.navigate({ url });
  }

  // Waits until a console line matches; fails after `seconds`.
  async waitForLine(pattern, seconds) {
    const until = Date.now() + seconds * 1000;
    while (Date.now() < until) {
      const found = this.lines.find((line) => pattern.test(line));
      if (found) return found;
      if (this.problems.length) throw new Error(this.problems.join("; "));
      await sleep(50);
    }
    throw new Error(`no console line ${pattern} within ${seconds} s; last lines:\n  ` +
                    this.lines.slice(-12).join("\n  "));
  }

  async evaluate(expression) {
    const { result, exceptionDetails } = await this.client.Runtime.evaluate({ expression, returnByValue: true });
    if (exceptionDetails) throw new Error("evaluating " + expression + ": " + exceptionDetails.text);
    return result.value;
  }

  async probe() {
    const text = await this.evaluate(
      "typeof Module !== 'undefined' && Module.calledRun ? UTF8ToString(Module._tangloom_web_probe()) : '{}'");
    return JSON.parse(text);
  }

  // Waits until `test(probe)` gives something; resolves to it.
  async waitForProbe(test, what, seconds) {
    const until = Date.now() + seconds * 1000;
    let last = {};
    while (Date.now() < until) {
      last = await this.probe();
      const answer = test(last);
      if (answer) return answer;
      if (this.problems.length) throw new Error(this.problems.join("; "));
      await sleep(100);
    }
    throw new Error(`${what} did not come within ${seconds} s; the game says ${JSON.stringify(last)}`);
  }

  async touch(type, at) {
    await this.client.Input.dispatchTouchEvent({
      type, touchPoints: at ? [{ x: at[0], y: at[1], id: 1, radiusX: 4, radiusY: 4, force: 1 }] : [] });
  }

  // A mouse click: the mouse is the single finger too, where there is no touch screen.
  async click(at) {
    const mouse = { x: at[0], y: at[1], button: "left", clickCount: 1 };
    await this.client.Input.dispatchMouseEvent({ type: "mouseMoved", x: at[0], y: at[1] });
    await this.client.Input.dispatchMouseEvent({ type: "mousePressed", ...mouse });
    await sleep(60);
    await this.client.Input.dispatchMouseEvent({ type: "mouseReleased", ...mouse });
  }

  // A player's pull: down on the line, across in small steps, a rest on the point, up.
  async pull(from, to) {
    await this.touch("touchStart", from);
    await sleep(150);
    const steps = 10;
    for (let i = 1; i <= steps; ++i) {
      await this.touch("touchMove", [from[0] + (to[0] - from[0]) * i / steps, from[1] + (to[1] - from[1]) * i / steps]);
      await sleep(35);
    }
    await sleep(700);
    await this.touch("touchEnd");
  }

  // Saves a screenshot and checks it shows a drawn screen: sampled pixels of many colours,
  // not all dark.
  async photograph(name) {
    const { data } = await this.client.Page.captureScreenshot({ format: "png" });
    const bytes = Buffer.from(data, "base64");
    const file = path.join(this.out, `${this.shape.name}-${name}.png`);
    fs.writeFileSync(file, bytes);
    const image = png.decode(bytes);
    const colours = new Set();
    let bright = 0, samples = 0;
    for (let sy = 0; sy < 24; ++sy) {
      for (let sx = 0; sx < 16; ++sx) {
        const [r, g, b] = image.rgb(Math.floor((sx + 0.5) * image.width / 16), Math.floor((sy + 0.5) * image.height / 24));
        colours.add(`${r >> 4},${g >> 4},${b >> 4}`);
        if (r + g + b > 90) ++bright;
        ++samples;
      }
    }
    if (colours.size < 6 || bright < samples / 10)
      throw new Error(`${file} looks blank: ${colours.size} colours, ${bright} of ${samples} samples lit`);
    return file;
  }
}

async function withPage(shape, out, body) {
  const { browser, port, profile } = await startBrowser();
  let client;
  try {
    // Loaded here, so that a run without the browser build can say so without the modules.
    const CDP = require("chrome-remote-interface");
    client = await CDP({ port });
    const page = new Page(client, shape, out);
    await page.open();
    return await body(page);
  } finally {
    if (client) {
      await client.Browser.close().catch(() => {});
      await client.close().catch(() => {});
    }
    if (browser.exitCode === null) {
      const exited = new Promise((resolve) => browser.once("exit", resolve));
      browser.kill();
      await exited;
    }
    // Chromium's helpers may still be writing into the profile for a moment; a profile left
    // behind in the temporary folder is no test failure.
    try {
      fs.rmSync(profile, { recursive: true, force: true, maxRetries: 10, retryDelay: 200 });
    } catch (error) {
      console.log(`could not remove ${profile}: ${error.message}`);
    }
  }
}

// Script that makes the page look hidden or shown to its visibility listeners, as switching
// tabs or apps does on a phone.
function setVisibility(hidden) {
  return `Object.defineProperty(document, "hidden", { configurable: true, get: () => ${hidden} });
          Object.defineProperty(document, "visibilityState", { configurable: true,
                                get: () => "${hidden ? "hidden" : "visible"}" });
          document.dispatchEvent(new Event("visibilitychange"));`;
}

// `everything`: also the background and foreground and the damaged saved state, which do not
// depend on the screen's shape (one shape checks them).
async function playThrough(shape, address, out, everything) {
  return withPage(shape, out, async (page) => {
    const shots = [];
    await page.navigate(address);
    await page.waitForLine(/^event scene GameStartLayer$/, 90);
    await sleep(1500);  // the start scene's entrance
    shots.push(await page.photograph("start"));
    const fresh = await page.probe();
    if (!fresh.progress || fresh.progress[0] !== 1)
      throw new Error("a fresh browser should start at normal level 1: " + JSON.stringify(fresh));

    await page.navigate(address + "?level=1,1");
    await page.waitForLine(/^event scene MyGame$/, 60);
    let pull = await page.waitForProbe((p) => p.board && p.board.pull, "the first pull", 30);
    shots.push(await page.photograph("board"));
    const until = Date.now() + 90000;
    while (!page.lines.some((line) => /^event solved 1 1$/.test(line))) {
      if (Date.now() > until) throw new Error("level 1 was not solved; last lines:\n  " + page.lines.slice(-12).join("\n  "));
      await page.pull(pull.from, pull.to);
      const moves = page.lines.filter((line) => line.startsWith("event move ")).length;
      await sleep(400);
      if (page.lines.some((line) => /^event solved 1 1$/.test(line))) break;
      pull = await page.waitForProbe((p) => (p.board && p.board.pull) || page.lines.some((l) => /^event solved/.test(l)) && {},
                                     "the next pull after " + moves + " moves", 30);
      if (!pull.from) break;
    }
    // Browsers hold a page's sound until its first touch; the touches so far must have woken it.
    const sound = await page.evaluate("Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none'");
    if (sound !== "running") throw new Error("the sound is " + sound + " after the player's touches");
    const button = await page.waitForProbe((p) => p.board && p.board.continue, "the finish box's continue", 30);
    shots.push(await page.photograph("finish"));
    await page.click(button);
    await page.waitForProbe((p) => p.board && p.board.level === 2, "level 2 after continue", 30);

    await page.navigate(address);
    await page.waitForLine(/^event scene GameStartLayer$/, 90);
    const kept = await page.probe();
    if (!kept.progress || kept.progress[0] !== 2)
      throw new Error("after a reload the progress should be normal level 2: " + JSON.stringify(kept));

    if (!everything) return shots;

    // The page hidden and shown again is the game going to the background and coming back.
    await page.evaluate(setVisibility(true));
    await page.waitForLine(/^event background$/, 10);
    await page.evaluate(setVisibility(false));
    await page.waitForLine(/^event foreground$/, 10);

    // A phone turned on its side: the scene keeps the shape it was laid out for, its picture
    // fitted whole into the turned page, centred, between dark bars.
    await page.turn(true);
    await sleep(1000);
    const turned = png.decode(fs.readFileSync(await page.photograph("turned")));
    const lit = (x, y) => { const [r, g, b] = turned.rgb(Math.floor(x * turned.width), Math.floor(y * turned.height)); return r + g + b > 90; };
    for (const y of [0.1, 0.3, 0.5, 0.7, 0.9]) {
      if (lit(0.03, y) || lit(0.97, y) || !lit(0.5, y))
        throw new Error("the turned page should show the scene centred between dark bars; see " +
                        path.join(out, `${shape.name}-turned.png`));
    }
    await page.turn(false);

    // A damaged saved state (the store and its backup) starts with the defaults.
    await page.evaluate(`Object.keys(localStorage).filter((k) => k.startsWith("tangloom/"))
                           .forEach((k) => localStorage.setItem(k, String.fromCharCode(0, 255, 10) + "gold=="))`);
    await page.navigate(address);
    await page.waitForLine(/^event scene GameStartLayer$/, 90);
    await page.waitForLine(/starting with default values/, 5);
    const damaged = await page.probe();
    if (!damaged.progress || damaged.progress[0] !== 1)
      throw new Error("a damaged saved state should start at normal level 1: " + JSON.stringify(damaged));
    return shots;
  });
}

async function measureFrames(shape, address, out) {
  return withPage(shape, out, async (page) => {
    await page.navigate(address + "?level=1,3");
    await page.waitForLine(/^event scene MyGame$/, 60);
    const pull = await page.waitForProbe((p) => p.board && p.board.pull, "a pull", 30);
    await sleep(1000);
    await page.evaluate("Module._tangloom_web_frame_times(1)");
    // Pulled off the line's side and let go: the band springs back and vibrates.
    const side = [pull.from[0] + 0.25 * shape.width, pull.from[1] + 0.1 * shape.height];
    const end = Date.now() + 10000;
    while (Date.now() < end) {
      await page.touch("touchStart", pull.from);
      for (let i = 1; i <= 6; ++i) {
        await page.touch("touchMove", [pull.from[0] + (side[0] - pull.from[0]) * i / 6, pull.from[1] + (side[1] - pull.from[1]) * i / 6]);
        await sleep(30);
      }
      await page.touch("touchEnd");
      await sleep(Math.max(0, Math.min(900, end - Date.now())));
    }
    return page.evaluate("UTF8ToString(Module._tangloom_web_frame_times(0))");
  });
}

async function main() {
  const options = parseArguments(process.argv.slice(2));
  if (!fs.existsSync(path.join(options.site, "index.html"))) {
    const why = `no browser build in ${options.site} (./tangloom test builds it)`;
    if (process.env.TANGLOOM_WEB_REQUIRED) throw new Error(why);
    console.log("skipped: " + why);
    process.exit(77);
  }
  fs.mkdirSync(options.out, { recursive: true });
  const { server, address } = await startServer(path.resolve(options.site));
  let failed = false;
  try {
    await Promise.all(options.shapes.map(async (shape, index) => {
      const label = `${shape.name} ${shape.width}x${shape.height}@${shape.scale}`;
      try {
        if (options.frameTime) {
          console.log(`${label}: ${await measureFrames(shape, address, options.out)}`);
        } else {
          const shots = await playThrough(shape, address, options.out, index === 0);
          const extras = index === 0 ? ", background and foreground, turned sideways, damaged state read as defaults" : "";
          console.log(`${label}: solved level 1, continued, progress kept after reload${extras}; ${shots.join(" ")}`);
        }
      } catch (error) {
        failed = true;
        console.error(`${label}: FAILED: ${error.message}`);
      }
    }));
  } finally {
    server.kill();
  }
  process.exit(failed ? 1 : 0);
}

main().catch((error) => {
  console.error(error.stack || String(error));
  process.exit(1);
});
