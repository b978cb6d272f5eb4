"use strict";
// The demo's pictures of the kitchen display at 1920×1080: tickets of three ages (the limits
// set to 1 and 2 minutes, so the demo waits two), a half portion, notes and a cancellation,
// the all-day counts, the day's statistics and the lost connection.
// Usage: screenshots.js OUT_DIR
const path = require("node:path");
const { Server, row, launch, sleep } = require("./support.js");

const out = process.argv[2];
const server = new Server("127.0.61.40", 3395, ["--display-times", "kitchen=1/2"]);

async function main() {
  await server.start();
  const browser = await launch();
  try {
    const page = await browser.newPage();
    await page.goto("http://127.0.61.40:3395/kds/kitchen");
    await server.send("Stůl 3", [
      row(34, "Česnečka se sýrem a krutony", 2),
      row(41, "Svíčková na smetaně, houskový knedlík", 2, 1),
    ]);
    await sleep(62000);
    await server.send("Stůl 7", [
      row(-41, "1/2 Svíčková na smetaně, houskový knedlík(bez brusinek)", 1),
      row(40, "Bramboráčky s česnekem", 3),
    ]);
    await sleep(62000);
    await server.send("Terasa 2", [row(34, "Česnečka se sýrem a krutony(bez sýra)", 1)]);
    await server.send("Stůl 7", [row(40, "Bramboráčky s česnekem", -1)]);
    await sleep(1500);
    await page.screenshot({ path: path.join(out, "kitchen-display.png") });
    await page.keyboard.press("s");
    await sleep(300);
    await page.screenshot({ path: path.join(out, "kitchen-all-day.png") });
    await page.keyboard.press("s");
    await page.click(".ticket .head");
    const statistics = await browser.newPage();
    await statistics.goto("http://127.0.61.40:3395/kds/kitchen/statistics");
    await statistics.waitForSelector("#chart rect.median");
    await statistics.screenshot({ path: path.join(out, "kitchen-statistics.png") });
    await page.bringToFront();
    await server.stop();
    await sleep(3500);
    await page.screenshot({ path: path.join(out, "kitchen-connection-lost.png") });
  } finally {
    await browser.close();
  }
}

main()
  .catch((error) => {
    console.error("kitchen screenshots:", error && error.stack ? error.stack : error);
    process.exitCode = 1;
  })
  .finally(() => server.close());
