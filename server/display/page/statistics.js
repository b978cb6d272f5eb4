"use strict";
// Today's statistics of one station: a bar chart of the median and the 90th percentile from
// send to bump by hour, the late limit as a line, and the table the CSV export also holds.
(() => {
  const station = decodeURIComponent(location.pathname.split("/")[2] || "");
  const stationNames = { kitchen: "Kuchyně", bar: "Bar" };
  const base = "/kds/" + encodeURIComponent(station);
  const svgNs = "http://www.w3.org/2000/svg";
  const $ = (id) => document.getElementById(id);
  const decimal = (n) => n.toFixed(1).replace(".", ",");

  $("title").textContent = "Statistika – " + (stationNames[station] || station);
  $("csv").href = base + "/statistics.csv";
  $("back").href = base;

  function svg(tag, attributes, text) {
    const node = document.createElementNS(svgNs, tag);
    for (const [key, value] of Object.entries(attributes)) node.setAttribute(key, value);
    if (text !== undefined) node.textContent = text;
    return node;
  }

  function chart(hours, late) {
    const box = $("chart");
    const width = Number(box.getAttribute("width"));
    const height = Number(box.getAttribute("height"));
    const left = 80, bottom = 60, top = 20;
    const most = Math.max(late * 1.2, ...hours.map((h) => h.p90Minutes), 1);
    const y = (minutes) => top + (height - top - bottom) * (1 - minutes / most);
    const slot = (width - left) / Math.max(hours.length, 1);
    box.replaceChildren();
    for (let step = 0; step <= 4; step++) {
      const minutes = (most * step) / 4;
      box.append(svg("line", { x1: left, x2: width, y1: y(minutes), y2: y(minutes), class: "grid" }),
        svg("text", { x: left - 10, y: y(minutes) + 8, class: "axis", "text-anchor": "end" }, decimal(minutes)));
    }
    hours.forEach((h, i) => {
      const bar = Math.min(slot * 0.33, 80);
      const x = left + i * slot + slot / 2 - bar;
      box.append(
        svg("rect", { x, y: y(h.medianMinutes), width: bar, height: y(0) - y(h.medianMinutes), class: "median" }),
        svg("rect", { x: x + bar, y: y(h.p90Minutes), width: bar, height: y(0) - y(h.p90Minutes), class: "p90" }),
        svg("text", { x: x + bar, y: height - 20, class: "axis", "text-anchor": "middle" }, h.hour + ":00"));
    });
    box.append(svg("line", { x1: left, x2: width, y1: y(late), y2: y(late), class: "lateLine" }));
  }

  function table(hours) {
    $("rows").replaceChildren(...hours.map((h) => {
      const tr = document.createElement("tr");
      for (const value of [h.hour + ":00", h.tickets, h.bumped, decimal(h.medianMinutes),
        decimal(h.p90Minutes), h.late, h.recalls, h.cancellations]) {
        const td = document.createElement("td");
        td.textContent = String(value);
        tr.append(td);
      }
      return tr;
    }));
  }

  fetch(base + "/statistics.json")
    .then((answer) => answer.json())
    .then((data) => {
      $("empty").hidden = data.hours.length > 0;
      chart(data.hours, data.lateMinutes);
      table(data.hours);
    });
})();
