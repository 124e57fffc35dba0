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
//   browser_test.js --site DIR --out DIR --assets DIR --game-js FILE [--shape NAME:WxH@DPR]...
//                   [--frame-time]
//
// Beside the plays, at the first shape, the site is tried as a web app on a copy of it: the
// bytes before the first frame and of the whole first visit, and the first frame's time on a
// 1.6 Mbit/s link with 150 ms latency, are printed; the second visit must fetch no hashed file
// again; with the network off a reload plays level 1 by touch and keeps the progress;
// Chromium's installability check must be empty; the site packed again with one changed file
// must be taken at the next launch with the progress kept; a second tab must find the game
// taken, take it over, and leave the first unable to write; without WebGL 2 the page must say
// so and fetch nothing of the game; and with the launch's bundle missing on the server the game
// must wait on its splash and go on once it is there, and the menu music, missing too, must start
// once it comes. --assets (the asset tree the site was packed from) and
// --game-js (the built game) are what packing it again needs.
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
  const options = { shapes: [], frameTime: false, site: "", out: "", assets: "", gameJs: "" };
  for (let i = 0; i < argv.length; ++i) {
    const a = argv[i];
    if (a === "--site") options.site = argv[++i];
    else if (a === "--out") options.out = argv[++i];
    else if (a === "--shape") options.shapes.push(argv[++i]);
    else if (a === "--frame-time") options.frameTime = true;
    else if (a === "--assets") options.assets = argv[++i];
    else if (a === "--game-js") options.gameJs = argv[++i];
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
    page.port = port;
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

// Plays normal level 1, already opening, by the pulls the board asks for, until it is solved;
// photographs the board on the way when `shots` is given.
async function solveFirstLevel(page, shots) {
  await page.waitForLine(/^event scene MyGame$/, 60);
  let pull = await page.waitForProbe((p) => p.board && p.board.pull, "the first pull", 30);
  if (shots) shots.push(await page.photograph("board"));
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
    await solveFirstLevel(page, shots);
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

// ---- The site as a web app: what a visit costs, the cache, offline, installing, updates, tabs

const kSlowLink = { offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 0.75e6 / 8 };
const kNoLimit = { offline: false, latency: 0, downloadThroughput: -1, uploadThroughput: -1 };
const kOffline = { offline: true, latency: 0, downloadThroughput: -1, uploadThroughput: -1 };

// Counts what the network sends the page: bytes on the wire (compressed, with headers) per
// request, and where each answer came from.
class Traffic {
  constructor(client) {
    this.requests = new Map();
    client.Network.requestWillBeSent(({ requestId, request }) => {
      this.requests.set(requestId, { url: request.url, bytes: 0, done: false, from: "network", status: 0 });
    });
    client.Network.responseReceived(({ requestId, response }) => {
      const r = this.requests.get(requestId);
      if (!r) return;
      r.status = response.status;
      if (response.fromServiceWorker) r.from = "service worker";
      else if (response.fromDiskCache) r.from = "disk cache";
    });
    client.Network.dataReceived(({ requestId, encodedDataLength }) => {
      const r = this.requests.get(requestId);
      if (r && !r.done) r.bytes += encodedDataLength;
    });
    client.Network.loadingFinished(({ requestId, encodedDataLength }) => {
      const r = this.requests.get(requestId);
      if (r) { r.bytes = Math.max(r.bytes, encodedDataLength); r.done = true; }
    });
  }
  reset() { this.requests.clear(); }
  bytes() { let n = 0; for (const r of this.requests.values()) n += r.from === "network" ? r.bytes : 0; return n; }
  list() { return [...this.requests.values()]; }
}

// `promise`, or a failure naming `what` after `seconds`.
function within(promise, seconds, what) {
  let timer;
  const late = new Promise((_, reject) => { timer = setTimeout(() => reject(new Error(what + " took over " + seconds + " s")), seconds * 1000); });
  return Promise.race([promise, late]).finally(() => clearTimeout(timer));
}

// Waits for the page's promise-valued expression to be true.
async function waitForPage(page, expression, what, seconds) {
  const until = Date.now() + seconds * 1000;
  while (Date.now() < until) {
    const { result } = await within(page.client.Runtime.evaluate({ expression, awaitPromise: true, returnByValue: true }),
                                    seconds, what);
    if (result && result.value) return result.value;
    await sleep(200);
  }
  throw new Error(what + " did not come within " + seconds + " s");
}

// A visit timed from the navigation to the game's first drawn frame.
async function timedVisit(page, url) {
  const started = Date.now();
  await page.navigate(url);
  await page.waitForLine(/^event first-frame$/, 120);
  return (Date.now() - started) / 1000;
}

function pageBundles(page) {
  return page.evaluate("TANGLOOM_SITE.groups.map((g) => g.url).join(' ')");
}

// Packs the site again, as a new build would, from a copy of the asset tree with one text file
// changed, into `out`.
function rebuildSite(options, work, out) {
  const { execFileSync } = require("child_process");
  const root = path.join(__dirname, "..", "..");
  const assets = path.join(work, "assets-changed");
  fs.cpSync(options.assets, assets, { recursive: true });
  fs.appendFileSync(path.join(assets, "text", "text_en.xml"), "\n<!-- a later build -->\n");
  // The slow parts (the music, the JPEG backgrounds) come from the build's own cache; the music
  // is encoded from the tracks the desktop build rendered beside its asset tree, as the build does.
  const siteWork = path.join(work, "site-work");
  fs.mkdirSync(siteWork, { recursive: true });
  const cache = path.resolve(path.dirname(options.gameJs), "site-work", "cache");
  if (fs.existsSync(cache)) fs.symlinkSync(cache, path.join(siteWork, "cache"));
  execFileSync("python3", [path.join(root, "host", "web", "pack_site.py"), "--assets", assets,
                           "--catalog", path.join(root, "app", "AssetCatalog.h"), "--game-js", options.gameJs,
                           "--page", path.join(root, "host", "web", "index.html"),
                           "--worker", path.join(root, "host", "web", "sw.js"),
                           "--music-sources", path.join(options.assets, "..", "assets-src", "music"),
                           "--work", siteWork, "--out", out],
               { stdio: ["ignore", "ignore", "inherit"] });
}

function replaceFolder(folder, from) {
  for (const name of fs.readdirSync(folder)) fs.rmSync(path.join(folder, name), { recursive: true, force: true });
  for (const name of fs.readdirSync(from)) fs.copyFileSync(path.join(from, name), path.join(folder, name));
}

async function tabShowsElsewhere(page) {
  return page.evaluate("document.getElementById('elsewhere').className === 'shown'");
}

async function webApp(shape, options, out) {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), "tangloom-webapp-"));
  const served = path.join(work, "site");
  fs.mkdirSync(served);
  replaceFolder(served, options.site);
  const { server, address } = await startServer(served);
  // Each figure is printed as it is found, so that a later failure keeps the ones before it.
  const figures = { push: (text) => console.log(`web app ${shape.name}: ${text}`) };
  try {
    await withPage(shape, out, async (page) => {
      const { Network, Page: P } = page.client;
      const traffic = new Traffic(page.client);
      await Network.enable();

      // A new visitor on a slow phone link.
      await Network.emulateNetworkConditions(kSlowLink);
      const firstFrame = await timedVisit(page, address);
      const beforeFrame = traffic.bytes();
      await Network.emulateNetworkConditions(kNoLimit);
      await page.waitForLine(/^event scene GameStartLayer$/, 120);
      const last = await page.evaluate("TANGLOOM_SITE.groups[TANGLOOM_SITE.groups.length - 1].name");
      await page.waitForLine(new RegExp("^tangloom: " + last + " arrived"), 120);
      await waitForPage(page, "navigator.serviceWorker.ready.then((r) => !!r.active)", "the service worker", 60);
      const wholeVisit = traffic.bytes();
      figures.push(`first visit: ${beforeFrame} bytes before the first frame, drawn after ${firstFrame.toFixed(1)} s ` +
                   `at 1.6 Mbit/s and 150 ms; ${wholeVisit} bytes in all`);
      const favicon = traffic.list().filter((r) => r.status === 404);
      if (favicon.length) throw new Error("the page asked for what the site does not have: " + favicon.map((r) => r.url).join(" "));

      // Chromium's own check for "add to home screen".
      const { installabilityErrors } = await P.getInstallabilityErrors();
      if (installabilityErrors.length)
        throw new Error("not installable: " + JSON.stringify(installabilityErrors));
      figures.push("installable (no installability errors)");

      // The second visit, on the same slow link, comes from what the browser kept.
      traffic.reset();
      await Network.emulateNetworkConditions(kSlowLink);
      const secondFrame = await timedVisit(page, address);
      await page.waitForLine(/^event scene GameStartLayer$/, 60);
      await Network.emulateNetworkConditions(kNoLimit);
      const again = traffic.list().filter((r) => r.from === "network" && /\.[0-9a-f]{12}\.\w+$/.test(r.url));
      if (again.length) throw new Error("the second visit fetched again: " + again.map((r) => r.url).join(" "));
      figures.push(`second visit: ${traffic.bytes()} bytes sent, first frame after ${secondFrame.toFixed(1)} s on the slow link`);

      // With the network gone, the game opens and a level is played by touch; its progress is kept.
      await Network.emulateNetworkConditions(kOffline);
      await page.navigate(address + "?level=1,1");
      await solveFirstLevel(page, null);
      await page.navigate(address);
      await page.waitForLine(/^event scene GameStartLayer$/, 60);
      const offline = await page.probe();
      if (offline.progress[0] !== 2) throw new Error("offline, the solved level was not kept: " + JSON.stringify(offline));
      await Network.emulateNetworkConditions(kNoLimit);
      figures.push("offline: opened and solved normal level 1 by touch, progress kept");

      // A new build with one file changed: the launch that finds it still plays the build it
      // started with; the next launch takes the new one, with the progress as it was.
      const before = await pageBundles(page);
      const rebuilt = path.join(work, "rebuilt");
      rebuildSite(options, work, rebuilt);
      replaceFolder(served, rebuilt);
      await page.navigate(address);
      await page.waitForLine(/^event scene GameStartLayer$/, 60);
      if (await pageBundles(page) !== before) throw new Error("a new build was taken in the middle of a launch");
      await waitForPage(page, "navigator.serviceWorker.getRegistration().then((r) => !!(r && r.waiting))",
                        "the new build's service worker", 60);
      await page.navigate(address);
      await waitForPage(page, "typeof TANGLOOM_SITE === 'object' && TANGLOOM_SITE && document.readyState === 'complete' && " +
                        JSON.stringify(before) + " !== TANGLOOM_SITE.groups.map((g) => g.url).join(' ')",
                        "the new build at the next launch", 60);
      page.lines = [];
      await page.waitForLine(/^event scene GameStartLayer$/, 60);
      const now = await pageBundles(page);
      const changed = now.split(" ").filter((url) => !before.split(" ").includes(url));
      if (changed.length !== 1 || !/^assets-first\./.test(changed[0]))
        throw new Error("the new build should differ in the first bundle only: " + changed.join(" "));
      const updated = await page.probe();
      if (updated.progress[0] !== 2) throw new Error("the update lost the progress: " + JSON.stringify(updated));
      figures.push("a rebuilt site with one changed file was taken at the next launch, progress kept");

      // Two tabs: the one opened later finds the game taken, and plays only when it takes it
      // over; the first then stops writing.
      const CDP = require("chrome-remote-interface");
      const target = await within(CDP.New({ port: page.port, url: "about:blank" }), 20, "a second tab");
      const client = await within(CDP({ port: page.port, target }), 20, "the second tab's connection");
      try {
        const second = new Page(client, shape, out);
        await within(second.open(), 20, "the second tab's set-up");
        // Headless, only the tab in front gets frames and input.
        await client.Page.bringToFront();
        await second.navigate(address);
        await waitForPage(second, "document.getElementById('elsewhere').className === 'shown'", "the other tab's notice", 30);
        await sleep(1500);
        if (second.lines.some((line) => line.startsWith("event "))) throw new Error("a second tab started the game");
        const saved = await page.evaluate("localStorage.getItem('tangloom/store.txt')");
        const button = await second.evaluate("(() => { const r = document.getElementById('elsewhere-take').getBoundingClientRect(); return [r.x + r.width / 2, r.y + r.height / 2]; })()");
        await within(second.click(button), 20, "a click on the second tab");
        await second.waitForLine(/^event scene GameStartLayer$/, 90);
        const taken = await second.probe();
        if (taken.progress[0] !== 2) throw new Error("the tab that took over should play on from level 2: " + JSON.stringify(taken));
        await waitForPage(page, "document.getElementById('elsewhere').className === 'shown'", "the first tab's notice", 10);
        if (await page.evaluate("tangloomTabs.mayWrite()")) throw new Error("the first tab may still write the store");
        // The first tab's game is covered: a touch on it reaches nothing.
        await page.client.Page.bringToFront();
        page.lines = [];
        const centre = [shape.width / 2, shape.height * 0.88];
        await within(page.touch("touchStart", centre), 20, "a touch on the first tab");
        await within(page.touch("touchEnd"), 20, "a touch on the first tab");
        await sleep(1000);
        if (page.lines.some((line) => line.startsWith("event scene"))) throw new Error("the first tab still plays");
        if (await page.evaluate("localStorage.getItem('tangloom/store.txt')") !== saved) throw new Error("the store changed");
        figures.push("two tabs: the later one said the game is open elsewhere, took it over, the first stopped");
      } finally {
        await client.close().catch(() => {});
        await CDP.Close({ port: page.port, id: target.id }).catch(() => {});
      }

      // A browser without WebGL 2 fetches nothing of the game and says why.
      await page.client.Page.addScriptToEvaluateOnNewDocument({ source:
        "(() => { const real = HTMLCanvasElement.prototype.getContext; HTMLCanvasElement.prototype.getContext = " +
        "function(kind, ...rest) { return kind === 'webgl2' ? null : real.call(this, kind, ...rest); }; })();" });
      traffic.reset();
      await page.navigate(address);
      await waitForPage(page, "document.getElementById('problem').textContent", "the no-WebGL 2 message", 20);
      await sleep(1500);
      const said = await page.evaluate("document.getElementById('problem').textContent");
      if (said !== "This browser cannot show the game: it has no WebGL 2.") throw new Error("without WebGL 2 the page says: " + said);
      const fetchedGame = traffic.list().filter((r) => /tangloom\.[0-9a-f]+\.(js|wasm)|assets-/.test(r.url));
      if (fetchedGame.length) throw new Error("without WebGL 2 the page fetched " + fetchedGame.map((r) => r.url).join(" "));
      figures.push("without WebGL 2: the clear message, nothing of the game fetched");
    });
  } finally {
    server.kill();
    fs.rmSync(work, { recursive: true, force: true });
  }
}

// A piece of the site that does not come (the bundle the launch loads, missing on the server)
// holds the game on its splash, saying it waits; once the piece is there the game goes on.
async function missingPieceWaits(shape, options, out) {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), "tangloom-missing-"));
  const served = path.join(work, "site");
  fs.mkdirSync(served);
  replaceFolder(served, options.site);
  const bundle = fs.readdirSync(served).find((name) => /^assets-start\./.test(name));
  fs.renameSync(path.join(served, bundle), path.join(work, bundle));
  // The menu's music, too: asked for before it is there, it starts when it comes.
  const music = fs.readdirSync(served).find((name) => /^assets-music-bgm_menu\./.test(name));
  fs.renameSync(path.join(served, music), path.join(work, music));
  const { server, address } = await startServer(served);
  try {
    await withPage(shape, out, async (page) => {
      await page.navigate(address);
      await page.waitForLine(/^event first-frame$/, 60);
      await page.waitForLine(/^tangloom: start not loaded/, 30);
      await sleep(1500);
      if (page.lines.some((line) => /^event scene (Intro|GameStartLayer)$/.test(line)))
        throw new Error("the launch went on without the files it loads");
      const said = await page.evaluate("document.getElementById('problem').textContent");
      if (said !== "Waiting for the network…") throw new Error("while a piece is missing the page says: " + said);
      await page.photograph("waiting");
      fs.renameSync(path.join(work, bundle), path.join(served, bundle));
      await page.waitForLine(/^event scene GameStartLayer$/, 90);
      if (await page.evaluate("getComputedStyle(document.getElementById('problem')).display") !== "none")
        throw new Error("the waiting message stayed after the piece came");
      await page.photograph("after-waiting");
      if ((await page.probe()).music) throw new Error("the menu music plays without its file");
      fs.renameSync(path.join(work, music), path.join(served, music));
      await page.waitForProbe((p) => p.music, "the menu music once its file came", 60);
    });
    console.log(`missing piece ${shape.name}: the launch waited on its splash for the missing bundle, then went ` +
                "on; the menu music started when its file came");
  } finally {
    server.kill();
    fs.rmSync(work, { recursive: true, force: true });
  }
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
    const runs = options.shapes.map(async (shape, index) => {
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
    });
    // The site as a web app, at the first shape, beside the plays.
    if (!options.frameTime) {
      runs.push((async () => {
        const shape = options.shapes[0];
        try {
          if (!options.assets || !options.gameJs) throw new Error("--assets and --game-js are needed for the web app checks");
          await webApp(shape, options, options.out);
        } catch (error) {
          failed = true;
          console.error(`web app ${shape.name}: FAILED: ${error.message}`);
        }
      })());
      runs.push(missingPieceWaits(options.shapes[0], options, options.out).catch((error) => {
        failed = true;
        console.error(`missing piece ${options.shapes[0].name}: FAILED: ${error.message}`);
      }));
    }
    await Promise.all(runs);
  } finally {
    server.kill();
  }
  process.exit(failed ? 1 : 0);
}

main().catch((error) => {
  console.error(error.stack || String(error));
  process.exit(1);
});
