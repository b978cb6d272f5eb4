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
// by side stand for screens side by side: none is put to sleep as a hidden tab.
function launch() {
  const args = ["--headless=new", "--disable-background-timer-throttling",
    "--disable-renderer-backgrounding", "--disable-backgrounding-occluded-windows"];
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  return puppeteer.launch({
    executablePath: process.env.CHROMIUM, headless: true, args,
    defaultViewport: { width: 1920, height: 1080 }, protocolTimeout: 30000,
  });
}

module.exports = { Server, row, launch, sleep };
