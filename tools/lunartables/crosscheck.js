// Dumps what two independent npm packages say about 1900-01-31..2101-01-28,
// for crosscheck.py: lunar-javascript's day-by-day calendar and term
// instants, astronomia's solar-term instants (full VSOP87B Sun, its own
// Delta T) and new moons (Meeus's series).
//   NODE_PATH=DIR/node_modules node tools/lunartables/crosscheck.js DIR
const {Solar} = require('lunar-javascript');
const A = require('astronomia');
const fs = require('fs');
const path = require('path');
const dir = process.argv[2] || '.';
const NAMES = ['小寒', '大寒', '立春', '雨水', '惊蛰', '春分', '清明', '谷雨', '立夏', '小满', '芒种', '夏至',
               '小暑', '大暑', '立秋', '处暑', '白露', '秋分', '寒露', '霜降', '立冬', '小雪', '大雪', '冬至'];
const out = {lj_terms: [], as_terms: [], as_moons: []};

// lunar-javascript: term instants of each year, then the days in moonleaf's
// columns (date weekday lunar_year lunar_month lunar_day leap year_ganzhi
// zodiac day_ganzhi term1_day term1_name term2_day term2_name).
const termDays = {};
for (let y = 1900; y <= 2101; ++y) {
  const t = Solar.fromYmd(y, 6, 1).getLunar().getJieQiTable();
  for (let i = 0; i < 24; ++i) {
    const s = t[i === 23 ? 'DONG_ZHI' : NAMES[i]];
    out.lj_terms.push([y, i, s.toYmdHms()]);
    termDays[y + '-' + i] = s.getDay();
  }
}
const days = [];
for (let d = new Date(Date.UTC(1900, 0, 31)); d <= new Date(Date.UTC(2101, 0, 28));
     d = new Date(d.getTime() + 86400000)) {
  const y = d.getUTCFullYear(), m = d.getUTCMonth() + 1;
  const s = Solar.fromYmd(y, m, d.getUTCDate());
  const l = s.getLunar();
  const mo = l.getMonth();
  days.push([s.toYmd(), s.getWeek() === 0 ? 7 : s.getWeek(), l.getYear(), Math.abs(mo), l.getDay(), mo < 0 ? 1 : 0,
             l.getYearInGanZhi(), l.getYearShengXiao(), l.getDayInGanZhi(), termDays[y + '-' + (2 * m - 2)],
             NAMES[2 * m - 2], termDays[y + '-' + (2 * m - 1)], NAMES[2 * m - 1]].join('\t'));
}
fs.writeFileSync(path.join(dir, 'days.tsv'), days.join('\n') + '\n');

// astronomia, instants as Julian days of Beijing time.
const earth = new A.planetposition.Planet(require('astronomia/data/vsop87Bearth').default);
const toBeijing = (jde) => jde - A.deltat.deltaT(2000 + (jde - 2451545) / 365.25) / 86400 + 8 / 24;
for (let y = 1900; y <= 2101; ++y) {
  for (let i = 0; i < 24; ++i) {
    const target = ((285 + 15 * i) % 360) * Math.PI / 180;
    let jde = A.julian.CalendarGregorianToJD(y, Math.floor(i / 2) + 1, i % 2 === 0 ? 6 : 21);
    for (let k = 0; k < 20; ++k) {
      let diff = A.solar.apparentVSOP87(earth, jde).lon - target;
      diff = Math.atan2(Math.sin(diff), Math.cos(diff));
      const step = diff / (2 * Math.PI) * 365.2422;
      jde -= step;
      if (Math.abs(step) < 1e-8) break;
    }
    out.as_terms.push([y, i, toBeijing(jde)]);
  }
}
for (let y = 1899.8; y <= 2102.1; y += 29.530588861 / 365.25) out.as_moons.push(toBeijing(A.moonphase.newMoon(y)));
fs.writeFileSync(path.join(dir, 'peers.json'), JSON.stringify(out));
