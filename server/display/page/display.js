"use strict";
// One station's display: the tickets the server streams, bumped by a tap or a key. The
// server's numbered events are applied once each; the server's clock times the tickets.
(() => {
  const station = decodeURIComponent(location.pathname.split("/")[2] || "");
  const stationNames = { kitchen: "Kuchyně", bar: "Bar" };
  const undoMs = 10000;
  const recallMs = 3600000;
  const lostAfterMs = 2500;

  const tickets = new Map(); // id → ticket as the server sent it
  let lastSeq = -1;
  let clockOffset = 0; // server time − this device's time
  let lastHeard = 0;
  let warnMinutes = 10;
  let lateMinutes = 15;
  let selected = 0; // position of the ticket chosen by a digit key, from 1
  let undoTarget = null; // {ticket, item, until}
  let stream = null;
  const seenIds = new Set(); // tickets announced by a sound already
  const lateAnnounced = new Set();

  const $ = (id) => document.getElementById(id);
  const serverNow = () => Date.now() + clockOffset;

  document.title = "Displej – " + (stationNames[station] || station);
  $("station").textContent = stationNames[station] || station;
  $("statisticsLink").href = "/kds/" + encodeURIComponent(station) + "/statistics";

  // Sounds: browsers allow them only after the first touch, which plays a test tone.
  let audio = null;
  function beep(frequency, ms, times) {
    if (!audio) return;
    for (let i = 0; i < times; i++) {
      const osc = audio.createOscillator();
      const gain = audio.createGain();
      osc.frequency.value = frequency;
      osc.connect(gain).connect(audio.destination);
      const start = audio.currentTime + i * (ms / 1000 + 0.08);
      gain.gain.setValueAtTime(0.3, start);
      osc.start(start);
      osc.stop(start + ms / 1000);
    }
  }
  function enableSound() {
    if (audio) return;
    try {
      audio = new AudioContext();
      beep(660, 150, 1);
      $("soundHint").hidden = true;
    } catch (e) {
      audio = null;
    }
  }
  document.addEventListener("pointerdown", enableSound, { capture: true });
  document.addEventListener("keydown", enableSound, { capture: true });

  // The connection: a snapshot, then numbered changes, and a heartbeat each second.
  function connect() {
    if (stream) stream.close();
    const after = lastSeq >= 0 ? "?after=" + lastSeq : "";
    stream = new EventSource("/kds/" + encodeURIComponent(station) + "/events" + after);
    stream.addEventListener("snapshot", (e) => {
      const data = JSON.parse(e.data);
      heard(data.now);
      warnMinutes = data.warnMinutes;
      lateMinutes = data.lateMinutes;
      tickets.clear();
      for (const t of data.tickets) {
        tickets.set(t.id, t);
        seenIds.add(t.id);
      }
      lastSeq = data.seq;
      render();
    });
    stream.addEventListener("ticket", (e) => {
      const seq = Number(e.lastEventId);
      if (seq <= lastSeq) return;
      lastSeq = seq;
      apply(JSON.parse(e.data));
      heard();
    });
    stream.addEventListener("heartbeat", (e) => heard(JSON.parse(e.data).now));
    stream.onerror = () => {
      if (stream.readyState === EventSource.CLOSED) setTimeout(connect, 1000);
    };
  }

  function heard(now) {
    if (now) clockOffset = now - Date.now();
    lastHeard = Date.now();
    $("lost").hidden = true;
  }

  // Checked four times a second, so that a lost server shows within 3 s of its last word.
  setInterval(() => {
    const silent = Date.now() - lastHeard > lostAfterMs;
    $("lost").hidden = !silent;
    // A stream that went quiet without an error is opened again, from the last change had.
    if (silent && Date.now() - lastHeard > 3 * lostAfterMs) {
      lastHeard = Date.now() - lostAfterMs - 1;
      connect();
    }
  }, 250);
  setInterval(render, 1000);

  function apply(ticket) {
    const before = tickets.get(ticket.id);
    tickets.set(ticket.id, ticket);
    if (!seenIds.has(ticket.id)) {
      seenIds.add(ticket.id);
      beep(880, 200, 2);
    } else if (ticket.items.some((i) => !i.cancelSeen) && before && before.items.every((i) => i.cancelSeen)) {
      beep(330, 400, 3);
    } else if (before && JSON.stringify(before.items) !== JSON.stringify(ticket.items)) {
      beep(550, 150, 1);
    }
    render();
  }

  // On the grid: open tickets oldest first, and a ticket bumped moments ago keeps its place
  // until its undo time is over, so nothing moves under the cook's finger.
  function onGrid() {
    const now = serverNow();
    return [...tickets.values()]
      .filter((t) => t.bumped === null || now - t.bumped < undoMs)
      .sort((a, b) => a.id - b.id);
  }

  function ageClass(t) {
    const minutes = (serverNow() - t.sent) / 60000;
    if (minutes >= lateMinutes) return "late";
    if (minutes >= warnMinutes) return "warn";
    return "ok";
  }
  const ageIcons = { ok: "●", warn: "▲", late: "■" };
  const ageWords = { ok: "", warn: "čeká", late: "pozdě" };

  function el(tag, className, text) {
    const node = document.createElement(tag);
    if (className) node.className = className;
    if (text !== undefined) node.textContent = text;
    return node;
  }
  const countText = (n) => String(n).replace(".", ",");

  function itemNode(t, item) {
    const li = el("li", "item");
    li.dataset.item = item.id;
    if (item.addon) li.classList.add("addon");
    if (item.bumped !== null) li.classList.add("bumped");
    // Cancelled whole: struck through; in part: the count struck, what is left beside it.
    const left = item.count - item.cancelled;
    if (item.cancelled > 0 && left <= 0) li.classList.add("storno");
    if (item.cancelled > 0 && left > 0) li.append(el("s", "count was", countText(item.count) + "×"));
    li.append(el("span", "count", countText(left > 0 ? left : item.count) + "×"));
    if (item.half) li.append(el("span", "half", "½"));
    li.append(el("span", "name", item.name));
    if (item.cancelled > 0) li.append(el("span", "stornoMark", "STORNO " + countText(item.cancelled)));
    if (item.note) li.append(el("span", "note", item.note));
    li.addEventListener("click", (e) => {
      e.stopPropagation();
      if (t.items.some((i) => !i.cancelSeen)) post("acknowledge", t.id);
      else if (item.bumped === null) post("bump", t.id, item.id);
    });
    return li;
  }

  function ticketNode(t, position) {
    const age = ageClass(t);
    const node = el("section", "ticket " + age);
    node.dataset.ticket = t.id;
    node.dataset.number = t.number;
    if (t.bumped !== null) node.classList.add("done");
    if (t.recalls > 0) node.classList.add("recalled");
    if (position === selected) node.classList.add("selected");
    const unseen = t.items.some((i) => !i.cancelSeen);
    if (unseen) node.classList.add("unseen");
    const head = el("div", "head");
    head.append(el("span", "slot", String(position)), el("span", "table", t.table),
      el("span", "age", ageText(t, age)));
    const sent = new Date(t.sent - clockOffset);
    node.append(head, el("div", "meta", "#" + t.number + " · " + (t.waiter || "—") + " · " +
      sent.toLocaleTimeString("cs-CZ", { hour: "2-digit", minute: "2-digit" })));
    const list = el("ul", "items");
    let course = null;
    for (const item of t.items) {
      if (item.course !== course && !item.addon) {
        course = item.course;
        list.append(el("li", "course", "chod " + course));
      }
      list.append(itemNode(t, item));
    }
    node.append(list);
    if (unseen) node.append(el("button", "acknowledge", "Potvrdit storno"));
    node.addEventListener("click", () => {
      if (unseen) post("acknowledge", t.id);
      else if (t.bumped === null) post("bump", t.id);
    });
    return node;
  }

  function ageText(t, age) {
    const minutes = Math.max(0, Math.floor((serverNow() - t.sent) / 60000));
    return ageIcons[age] + " " + minutes + " min " + ageWords[age];
  }

  // Only the age of a ticket changes by itself: the ticket stays the same element, so that a
  // tap that spans a second still lands on it.
  function refreshAge(node, t) {
    if (!t) return;
    const age = ageClass(t);
    for (const name of ["ok", "warn", "late"]) node.classList.toggle(name, name === age);
    node.querySelector(".age").textContent = ageText(t, age);
  }

  let gridKey = "";
  let recallKey = "";

  function render() {
    const grid = $("grid");
    const shown = onGrid();
    const key = JSON.stringify([selected, shown]);
    if (key !== gridKey) {
      gridKey = key;
      grid.replaceChildren(...shown.map((t, i) => ticketNode(t, i + 1)));
    } else {
      for (const node of grid.children) refreshAge(node, tickets.get(Number(node.dataset.ticket)));
    }
    const open = shown.filter((t) => t.bumped === null);
    $("counts").textContent = "Otevřených lístků: " + open.length;
    $("clock").textContent = new Date(serverNow() - clockOffset).toLocaleTimeString("cs-CZ");
    for (const t of open) {
      if (ageClass(t) === "late" && !lateAnnounced.has(t.id)) {
        lateAnnounced.add(t.id);
        beep(440, 600, 1);
      }
    }
    renderRecall();
    renderSummary(open);
    renderUndo();
  }

  function recallable() {
    const now = serverNow();
    return [...tickets.values()]
      .filter((t) => t.bumped !== null && now - t.bumped < recallMs)
      .sort((a, b) => b.bumped - a.bumped);
  }

  function renderRecall() {
    const recall = recallable();
    const key = JSON.stringify(recall.map((t) => [t.id, t.bumped]));
    if (key === recallKey) return;
    recallKey = key;
    $("recallList").replaceChildren(...recall.map((t) => {
      const li = el("li", "", "#" + t.number + " " + t.table + " – " + t.items.length + " pol.");
      li.dataset.ticket = t.id;
      li.addEventListener("click", () => post("recall", t.id));
      return li;
    }));
  }

  // The all-day counts: each dish over the open tickets, its notes and half portions apart.
  function renderSummary(open) {
    const totals = new Map();
    for (const t of open)
      for (const item of t.items) {
        if (item.bumped !== null) continue;
        const left = item.count - item.cancelled;
        if (left <= 0) continue;
        const key = (item.half ? "½ " : "") + item.name + (item.note ? " (" + item.note + ")" : "");
        totals.set(key, (totals.get(key) || 0) + left);
      }
    $("summaryRows").replaceChildren(...[...totals.entries()].sort().map(([name, n]) => {
      const tr = el("tr");
      tr.append(el("td", "n", countText(n) + "×"), el("td", "", name));
      return tr;
    }));
  }

  function renderUndo() {
    const bar = $("undo");
    if (!undoTarget || Date.now() > undoTarget.until) {
      undoTarget = null;
      bar.hidden = true;
      return;
    }
    const t = tickets.get(undoTarget.ticket);
    const seconds = Math.ceil((undoTarget.until - Date.now()) / 1000);
    $("undoText").textContent = (undoTarget.item ? "Položka lístku " : "Lístek ") +
      (t ? t.table : "") + " hotov. Vrátit lze ještě " + seconds + " s.";
    bar.hidden = false;
  }

  function showMessage(text) {
    const box = $("message");
    box.textContent = text;
    box.hidden = false;
    clearTimeout(showMessage.timer);
    showMessage.timer = setTimeout(() => (box.hidden = true), 4000);
  }

  async function post(action, ticket, item) {
    const body = item ? { ticket, item } : { ticket };
    try {
      const answer = await fetch("/kds/" + encodeURIComponent(station) + "/" + action, {
        method: "POST",
        headers: { "Content-Type": "application/json" },
        body: JSON.stringify(body),
      });
      if (!answer.ok) {
        showMessage((await answer.json()).error || "Akce se nezdařila");
        return;
      }
      if (action === "bump") undoTarget = { ticket, item, until: Date.now() + undoMs - 500 };
      if (action === "undo" || action === "recall") undoTarget = null;
      render();
    } catch (e) {
      showMessage("Server neodpovídá, akce nebyla provedena");
    }
  }

  function undo() {
    if (undoTarget) post("undo", undoTarget.ticket, undoTarget.item);
  }

  $("undoButton").addEventListener("click", undo);
  $("recallButton").addEventListener("click", () => ($("recall").hidden = !$("recall").hidden));
  $("recallClose").addEventListener("click", () => ($("recall").hidden = true));
  $("summaryButton").addEventListener("click", () => ($("summary").hidden = !$("summary").hidden));

  // A bump bar or a keyboard: the ticket's digit chooses it, Enter bumps it, Backspace undoes.
  document.addEventListener("keydown", (e) => {
    if (/^[1-9]$/.test(e.key)) {
      selected = Number(e.key);
      render();
    } else if (e.key === "Enter") {
      const t = onGrid()[selected - 1];
      if (!t) return;
      if (t.items.some((i) => !i.cancelSeen)) post("acknowledge", t.id);
      else if (t.bumped === null) post("bump", t.id);
    } else if (e.key === "Backspace") {
      e.preventDefault();
      undo();
    } else if (e.key === "r" || e.key === "R") {
      $("recall").hidden = !$("recall").hidden;
    } else if (e.key === "s" || e.key === "S") {
      $("summary").hidden = !$("summary").hidden;
    } else {
      return;
    }
  });

  connect();
})();
