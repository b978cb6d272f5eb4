"use strict";
// The kitchen display in chromium against a real tavernica-server: what a till sends shows on
// the kitchen pages, a cook's action reaches every page of the station, a cancellation is
// struck through, a recall brings a ticket back, a real till in kitchen production closes a
// table and is told when the kitchen bumps it, and 50 sends through a cut connection, a
// reload and a server restart show every ticket once, in order.
const assert = require("node:assert/strict");
const net = require("node:net");
const { Server, Till, row, launch, sleep } = require("./support.js");

// 127.0.61.x: the displays' block of loopback addresses (tests/support/LoopbackAddresses.h).
const address = "127.0.61.10";
const displayPort = 3391;
const proxyPort = 3392;
const server = new Server(address, displayPort);
const send = (table, rows) => server.send(table, rows);
const step = (name) => console.log("kds_browser: " + name);

// A connection between one page and the server that the test can cut and restore.
const proxy = { open: true, sockets: new Set() };
const proxyServer = net.createServer((client) => {
  if (!proxy.open) return client.destroy();
  const upstream = net.connect(displayPort, address);
  for (const [a, b] of [[client, upstream], [upstream, client]]) {
    a.pipe(b);
    a.on("error", () => b.destroy());
    a.on("close", () => b.destroy());
  }
  proxy.sockets.add(client);
  client.on("close", () => proxy.sockets.delete(client));
});
function cut() {
  proxy.open = false;
  for (const socket of proxy.sockets) socket.destroy();
}

// What a page shows: its tickets in grid order.
const shown = (page) => page.$$eval("#grid .ticket", (nodes) => nodes.map((n) => ({
  id: Number(n.dataset.ticket),
  table: n.querySelector(".table").textContent,
  done: n.classList.contains("done"),
  unseen: n.classList.contains("unseen"),
  items: [...n.querySelectorAll(".item")].map((i) => i.textContent),
})));
async function until(page, what, test, ms = 8000) {
  const start = Date.now();
  let last;
  while (Date.now() - start < ms) {
    last = await shown(page);
    if (test(last)) return last;
    await sleep(100);
  }
  const message = await page.$eval("#message", (n) => (n.hidden ? "" : n.textContent));
  assert.fail(what + "; the page shows " + JSON.stringify(last) + (message ? ", saying " + message : ""));
}
const ticketOf = (tickets, table) => tickets.find((t) => t.table === table);

async function main() {
  await server.start();
  await new Promise((resolve) => proxyServer.listen(proxyPort, address, resolve));

  const browser = await launch();
  try {
    const first = await browser.newPage();
    const second = await browser.newPage();
    const errors = [];
    for (const page of [first, second]) page.on("pageerror", (e) => errors.push(e.message));
    await first.goto(`http://${address}:${proxyPort}/kds/kitchen`);
    await second.goto(`http://${address}:${displayPort}/kds/kitchen`);
    for (const page of [first, second])
      await page.waitForFunction(() => document.querySelector("#counts").textContent !== "");
    assert.equal(await first.$eval("#station", (n) => n.textContent), "Kuchyně");

    step("send");
    // A table's send: the soup half with a note, the main course in course 2.
    await send("Stůl 5", [
      row(-34, "1/2 Česnečka se sýrem a krutony(bez sýra)", 2),
      row(41, "Svíčková na smetaně, houskový knedlík", 1, 1),
    ]);
    let tickets = await until(first, "the ticket did not come", (t) => ticketOf(t, "Stůl 5"));
    const ticket = ticketOf(tickets, "Stůl 5");
    assert.deepEqual(ticket.items, [
      "2×½Česnečka se sýrem a krutonybez sýra",
      "1×Svíčková na smetaně, houskový knedlík",
    ]);
    const look = await first.$eval(".item", (n) => ({
      size: parseFloat(getComputedStyle(n).fontSize),
      note: getComputedStyle(n.querySelector(".note")).backgroundColor,
      half: n.querySelector(".half").textContent,
    }));
    assert.ok(look.size >= 40, "item text " + look.size + " px");
    assert.notEqual(look.note, "rgba(0, 0, 0, 0)");
    assert.match(await first.$eval(".ticket .age", (n) => n.textContent), /^● 0 min/);

    step("bump");
    // A tap bumps it on both pages; Backspace undoes it; a second tap bumps it again.
    await first.bringToFront();
    await first.click(`.ticket[data-ticket="${ticket.id}"] .head`);
    await until(second, "the bump did not reach the second page", (t) => ticketOf(t, "Stůl 5").done);
    await first.waitForSelector("#undo:not([hidden])");
    await first.keyboard.press("Backspace");
    await until(second, "the undo did not reach the second page", (t) => !ticketOf(t, "Stůl 5").done);
    await first.keyboard.press("1");
    await first.keyboard.press("Enter");
    await until(second, "Enter did not bump", (t) => ticketOf(t, "Stůl 5").done);

    step("cancel");
    // The soups cancelled: the ticket comes back with them struck through, to be acknowledged.
    await send("Stůl 5", [row(-34, "1/2 Česnečka se sýrem a krutony(bez sýra)", -2)]);
    tickets = await until(second, "the cancellation did not bring the ticket back",
      (t) => !ticketOf(t, "Stůl 5").done && ticketOf(t, "Stůl 5").items[0].includes("STORNO"));
    const storno = await second.$eval(".item.storno .name", (n) => getComputedStyle(n).textDecorationLine);
    assert.equal(storno, "line-through");
    assert.ok(await second.$(`.ticket.unseen[data-ticket="${ticket.id}"]`));
    await second.bringToFront();
    await second.click(`.ticket[data-ticket="${ticket.id}"] .acknowledge`);
    await until(second, "the acknowledgement was not taken", (t) => !ticketOf(t, "Stůl 5").unseen);
    await until(first, "the acknowledgement did not reach the other page", (t) => !ticketOf(t, "Stůl 5").unseen);
    await second.click(`.ticket[data-ticket="${ticket.id}"] .head`);
    await until(first, "the bump after the acknowledgement did not come", (t) => ticketOf(t, "Stůl 5").done);

    step("recall");
    // The recall list of the other page brings it back on both.
    await second.keyboard.press("r");
    await second.click(`#recallList li[data-ticket="${ticket.id}"]`);
    await until(first, "the recall did not bring the ticket back", (t) => !ticketOf(t, "Stůl 5").done);
    assert.ok(await first.$(`.ticket.recalled[data-ticket="${ticket.id}"]`));

    step("till");
    // A till in kitchen production closes a table: the ticket shows with its waiter, and the
    // cook's bump comes back to the till's status bar.
    const till = new Till(address);
    try {
      await till.ready();
      for (const command of ["open 12", "add 40 1", "add 41 1", "send"])
        assert.match(await till.do(command), /^ok/, command);
      const table12 = (t) => t.find((x) => /(^| )12$/.test(x.table));
      tickets = await until(first, "the till's ticket did not come", table12);
      const sent = table12(tickets);
      assert.deepEqual(sent.items, ["1×Bramboráčky s česnekem", "1×Svíčková na smetaně, houskový knedlík"]);
      assert.match(await first.$eval(`.ticket[data-ticket="${sent.id}"] .meta`, (n) => n.textContent),
        /Eva Dvořáková/);
      await first.bringToFront();
      await first.click(`.ticket[data-ticket="${sent.id}"] .head`);
      await until(second, "the till's ticket was not bumped on the second page", (t) => table12(t).done);
      let notice = "";
      for (let i = 0; i < 50 && !notice.startsWith("ok"); i++) {
        notice = await till.do("notice");
        if (!notice.startsWith("ok")) await sleep(100);
      }
      assert.match(notice, /^ok Stůl 12 – chod 1 je hotový/);
    } finally {
      await till.close();
    }

    step("50 sends");
    // 50 sends: a cut connection, a reload, a server restart. Every ticket once, in order.
    const tables = [];
    const sendNext = async () => {
      tables.push("Test " + (tables.length + 1));
      await send(tables[tables.length - 1], [row(40, "Bramboráčky s česnekem", 1)]);
    };
    await first.bringToFront();
    cut();
    for (let i = 0; i < 15; i++) await sendNext();
    await first.waitForSelector("#lost:not([hidden])", { timeout: 3000 });
    assert.match(await first.$eval("#lost", (n) => n.textContent), /Spojení se serverem ztraceno/);
    proxy.open = true;
    await first.waitForSelector("#lost", { hidden: true, timeout: 8000 });
    for (let i = 0; i < 5; i++) await sendNext();
    const reloading = first.reload();
    for (let i = 0; i < 10; i++) await sendNext();
    await reloading;
    for (let i = 0; i < 5; i++) await sendNext();
    await server.stop();
    await first.waitForSelector("#lost:not([hidden])", { timeout: 3000 });
    await server.start();
    for (let i = 0; i < 15; i++) await sendNext();
    assert.equal(tables.length, 50);

    for (const page of [first, second]) {
      const all = await until(page, "not all 50 tickets came", (t) => tables.every((table) => ticketOf(t, table)), 15000);
      const sent = all.filter((t) => t.table.startsWith("Test "));
      assert.deepEqual(sent.map((t) => t.table), tables, "each ticket once, in the order sent");
      assert.deepEqual([...sent].sort((a, b) => a.id - b.id), sent);
    }
    // The day's statistics: a chart and its table, the hour of these sends among them.
    const statistics = await browser.newPage();
    statistics.on("pageerror", (e) => errors.push(e.message));
    await statistics.goto(`http://${address}:${displayPort}/kds/kitchen/statistics`);
    await statistics.waitForSelector("#chart rect.median");
    const rows = await statistics.$$eval("#rows tr", (trs) => trs.map((tr) => tr.children[1].textContent));
    assert.ok(rows.map(Number).reduce((a, b) => a + b, 0) >= 51, "tickets in the table: " + rows);
    assert.deepEqual(errors, []);
    console.log("kds_browser: all checks passed");
  } finally {
    await browser.close();
  }
}

main()
  .catch((error) => {
    console.error("kds_browser:", error && error.stack ? error.stack : error);
    process.exitCode = 1;
  })
  .finally(async () => {
    proxyServer.close();
    await server.close();
  });
