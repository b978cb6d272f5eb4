"use strict";
// What the display's browser scripts share: puppeteer-core from the build folder, a real
// tavernica-server with its displays, requests as a till sends them, and chromium.
const assert = require("node:assert/strict");
const { spawn } = require("node:child_process");
const fs = require("node:fs");
const net = require("node:net");
const os = require("node:os");
const path = require("node:path");
const { createRequire } = require("node:module");

const puppeteer = createRequire(path.join(process.env.KDS_MODULES, "index.js"))("puppeteer-core");
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// A server on a loopback address of the displays' block (127.0.61.x, see
// tests/support/LoopbackAddresses.h); it keeps its database across stop() and start().
class Server {
  constructor(address, displayPort, extra = []) {
    this.address = address;
    this.displayPort = displayPort;
    this.extra = extra;
    this.work = fs.mkdtempSync(path.join(os.tmpdir(), "kds-"));
    this.process = null;
  }

  async start() {
    const ready = path.join(this.work, "ready");
    fs.rmSync(ready, { force: true });
    const log = fs.openSync(path.join(this.work, "server.log"), "a");
    this.process = spawn(process.env.TAVERNICA_SERVER, [
      "--listen", this.address, "--port", "3333", "--db", path.join(this.work, "server.sqlite"),
      "--seed", process.env.TAVERNICA_DEMO_SEED, "--display-port", String(this.displayPort),
      "--ready-file", ready, ...this.extra,
    ], { stdio: ["ignore", "ignore", log] });
    for (let i = 0; i < 150 && !fs.existsSync(ready); i++) await sleep(100);
    assert.ok(fs.existsSync(ready), "the server did not start: " +
      fs.readFileSync(path.join(this.work, "server.log"), "utf8"));
    assert.equal(String((await this.call("RegisterClient", {})).status), "true");
  }

  async stop() {
    if (!this.process || this.process.exitCode !== null) return;
    const ended = new Promise((resolve) => this.process.once("exit", resolve));
    this.process.kill("SIGTERM");
    await ended;
  }

  async close() {
    await this.stop();
    fs.rmSync(this.work, { recursive: true, force: true });
  }

  // One request per connection, as the till sends it; the answer is Windows-1250, only
  // ASCII of it is read here.
  call(method, pairs) {
    const request = JSON.stringify({
      api_login: "demo", api_app_key: "demo-key", device_id: "KDS-BROWSER", application_type: "bar",
      method, hash: "", ...pairs,
    });
    return new Promise((resolve, reject) => {
      const socket = net.connect(3333, this.address, () => socket.write(request));
      const chunks = [];
      socket.on("data", (chunk) => chunks.push(chunk));
      socket.on("error", reject);
      socket.on("close", () => resolve(JSON.parse(Buffer.concat(chunks).toString("latin1"))));
    });
  }

  // A table's "BonPrint", its rows made by row().
  async send(table, rows) {
    const answer = await this.call("BonPrint", { desk_id: table, data: rows });
    assert.equal(String(answer.status), "true", JSON.stringify(answer));
    return answer;
  }
}

// A "BonPrint" row as the kitchen-ticket module makes it.
function row(id, name, count, course = 0) {
  return { item_type: "2", orig_id: String(id), name, count: String(count), is_addon: "0", id_group: String(course) };
}

// Headless chromium at 1920×1080; as root (CI) it runs only without its sandbox. Pages side
// by side stand for screens side by side: none is put to sleep as a hidden tab. The pages are
// on the displays' loopback block; nothing else resolves, so the browser reaches nothing else.
function launch() {
  const args = ["--headless=new", "--disable-background-timer-throttling",
    "--disable-renderer-backgrounding", "--disable-backgrounding-occluded-windows",
    "--disable-background-networking", "--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.61.*"];
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  return puppeteer.launch({
    executablePath: process.env.CHROMIUM, headless: true, args,
    defaultViewport: { width: 1920, height: 1080 }, protocolTimeout: 30000,
  });
}

module.exports = { Server, row, launch, sleep };

// A till in a process of its own (tests/e2e/PeerTerminal.cpp) in kitchen production, signed
// in as Eva Dvořáková: what it sends goes to the displays. do() answers "ok …" or "refused …".
class Till {
  constructor(address) {
    this.home = fs.mkdtempSync(path.join(os.tmpdir(), "kds-till-"));
    for (const folder of ["prints", "data"]) fs.mkdirSync(path.join(this.home, folder));
    for (const name of fs.readdirSync(process.env.TAVERNICA_REPORTS))
      if (name.endsWith(".fr3"))
        fs.copyFileSync(path.join(process.env.TAVERNICA_REPORTS, name), path.join(this.home, name));
    const prints = "file:" + path.join(this.home, "prints");
    fs.writeFileSync(path.join(this.home, "Tavernica.ini"), [
      "[Seting]", "Server=" + address, "Port=3333", "AppDir=" + path.join(this.home, "data"),
      "BillsPrinter=" + prints, "BonsPrinter=" + prints, "BonsOtherProductsPrinter=" + prints,
      "KitchenProduction=1", "",
    ].join("\n"));
    this.process = spawn(process.env.TAVERNICA_PEER_TERMINAL, [address], {
      cwd: this.home,
      env: { ...process.env, TAVERNICA_HOME: this.home,
        TAVERNICA_MACHINE_STORE: path.join(this.home, "machine.ini"), QT_QPA_PLATFORM: "offscreen" },
      stdio: ["pipe", "pipe", "ignore"],
    });
    this.lines = [];
    this.waiting = [];
    let partial = "";
    this.process.stdout.on("data", (chunk) => {
      partial += chunk.toString("utf8");
      for (let end; (end = partial.indexOf("\n")) >= 0; partial = partial.slice(end + 1)) {
        const line = partial.slice(0, end);
        if (this.waiting.length) this.waiting.shift()(line);
        else this.lines.push(line);
      }
    });
  }

  next() {
    if (this.lines.length) return Promise.resolve(this.lines.shift());
    return new Promise((resolve, reject) => {
      const timer = setTimeout(() => reject(new Error("the till did not answer")), 30000);
      this.waiting.push((line) => { clearTimeout(timer); resolve(line); });
    });
  }

  async ready() {
    assert.equal(await this.next(), "ready");
  }

  async do(command) {
    this.process.stdin.write(command + "\n");
    return this.next();
  }

  async close() {
    if (this.process.exitCode === null) {
      const ended = new Promise((resolve) => this.process.once("exit", resolve));
      this.process.stdin.write("quit\n");
      await ended;
    }
    fs.rmSync(this.home, { recursive: true, force: true });
  }
}

module.exports.Till = Till;
