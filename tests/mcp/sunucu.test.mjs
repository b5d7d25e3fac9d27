// The --mcp role end to end, through the official MCP TypeScript client over stdio.
// VANTOREL names the executable; each test gets a fresh data folder through LOCALAPPDATA, because the client's
// transport hands the child only a few environment variables of its own.

import { test, describe, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { once } from 'node:events';
import { existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { Client } from '@modelcontextprotocol/sdk/client/index.js';
import { StdioClientTransport } from '@modelcontextprotocol/sdk/client/stdio.js';
import { WINDOWS, programYolu } from './windows.mjs';

const VANTOREL = process.env.VANTOREL;
assert.ok(VANTOREL, 'VANTOREL must name the executable');

const TALIMAT = [
  'Vantorel keeps secrets and personal data out of this conversation.',
  '- To look at a local file that may hold secrets (.env, configs, logs, customer exports), use',
  '  read_file_masked instead of reading it directly: values are replaced by placeholders such as',
  '  [ZV4F2A1B_EMAIL_1] (the prefix is random per session).',
  '- Edit with the placeholders in place, then save with write_file_restored: the real values are',
  '  put back on disk and never shown to you.',
  "- copy_restored_to_clipboard puts restored text on the user's clipboard for pasting elsewhere.",
  '- You can add sensitive terms the user names (add_custom_terms) and switch detection types on',
  '  (enable_detection_types). Removing terms or switching types off is done by the user in the',
  '  Vantorel settings window, not here.',
  '- Placeholders are only known within this server session.',
].join('\n');

// One value of every detection type, in rule order.
const DEGERLER = [
  ['ozel_anahtar', 'PRIVATE_KEY', '-----BEGIN PRIVATE KEY-----\nMIIEvQIBADANBgkqhkiG9w0BAQEFAASC\n-----END PRIVATE KEY-----'],
  ['api_anahtari', 'API_KEY', 'sk-proj-abcdefghijklmnopqrstuvwxyz012345'],
  ['token', 'TOKEN', 'eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiIxMjM0NTY3ODkwIn0.dozjgNryP4J3jVmNHl0w5N_XgL0n3I9PlFUP0THsR8U'],
  ['gizli', 'SECRET', 'Gz7#qLp2!vX9'],
  ['iban', 'IBAN', 'TR33 0006 1005 1978 6457 8413 26'],
  ['kredi_karti', 'CARD', '4111 1111 1111 1111'],
  ['tckn', 'TCKN', '10000000146'],
  ['eposta', 'EMAIL', 'ali@firma.com.tr'],
  ['ozel', 'TERM', 'Proje Kartal'],
];
const ONEKLER = ['key ', '\nopenai ', '\njwt ', '\npassword = "', '"\niban ', '\ncard ', '\ntckn ', '\nmail ', '\nterm '];
const METIN = DEGERLER.map(([, , deger], i) => ONEKLER[i] + deger).join('') + '\n';

function veriDizini() {
  const kok = mkdtempSync(join(tmpdir(), 'vantorel-mcp-'));
  mkdirSync(join(kok, 'Vantorel'));
  return kok;
}

async function baglan(kok, args = []) {
  const transport = new StdioClientTransport({
    command: VANTOREL,
    args: ['--mcp', ...args],
    env: { LOCALAPPDATA: programYolu(kok), HOME: kok, PATH: process.env.PATH ?? '' },
    stderr: 'pipe',
  });
  const client = new Client({ name: 'ormivast-test', version: '0' });
  await client.connect(transport);
  return { client, transport };
}

function metni(sonuc) {
  assert.equal(sonuc.content.length, 1);
  assert.equal(sonuc.content[0].type, 'text');
  return sonuc.content[0].text;
}

// Text written outside the protocol (usage, help, errors) with LF line ends: Windows' text streams write CR LF.
function lf(s) {
  return WINDOWS ? s.replaceAll('\r\n', '\n') : s;
}

// Runs the executable directly, feeding it `girdi`, and gives its status and output.
async function calistir(args, { girdi = '', env = {} } = {}) {
  const cocuk = spawn(VANTOREL, args, { env: { PATH: process.env.PATH ?? '', ...env } });
  let cikti = '';
  let hata = '';
  cocuk.stdout.on('data', (d) => (cikti += d));
  cocuk.stderr.on('data', (d) => (hata += d));
  // The child may exit before it reads its input; a write to its closed pipe is then no failure of the test.
  cocuk.stdin.on('error', (e) => {
    if (e.code !== 'EPIPE') throw e;
  });
  cocuk.stdin.end(girdi);
  // 'close' comes after the child's output streams have ended, so nothing it wrote is missed.
  const [kod, sinyal] = await once(cocuk, 'close');
  return { kod, sinyal, cikti, hata };
}

describe('MCP istemcisiyle', () => {
  let kok;
  let client;
  let transport;

  before(async () => {
    kok = veriDizini();
    writeFileSync(join(kok, 'Vantorel', 'ayarlar.json'), JSON.stringify({ sozluk: ['Proje Kartal'] }));
    ({ client, transport } = await baglan(kok, ['--kok', programYolu(kok), '--kok', programYolu(join(kok, 'iki'))]));
  });
  after(async () => {
    await transport.close();
    rmSync(kok, { recursive: true, force: true });
  });

  test('el sıkışma: ad, boş sürüm ve talimat', () => {
    assert.deepEqual(client.getServerVersion(), { name: 'ormivast', version: '' });
    assert.equal(client.getInstructions(), TALIMAT);
    assert.deepEqual(client.getServerCapabilities(), { tools: { listChanged: false } });
  });

  test('araç listesi: sıra, açıklama, şema ve ipuçları', async () => {
    const { tools } = await client.listTools();
    const salt = { readOnlyHint: true, openWorldHint: false };
    const metin = { type: 'object', properties: { text: { type: 'string' } }, required: ['text'] };
    // The other seven are checked in araclar.test.mjs.
    assert.deepEqual(tools.slice(0, 2), [
      {
        name: 'scan_text',
        description:
          'Report which kinds of sensitive data a text contains (type, position, counts).\n        Values are not returned.',
        inputSchema: metin,
        annotations: salt,
      },
      {
        name: 'mask_text',
        description:
          'Replace sensitive values in a text with placeholders like [EMAIL_1]. The mapping stays\n' +
          '        in this server session so write_file_restored / copy_restored_to_clipboard can undo it.',
        inputSchema: metin,
        annotations: salt,
      },
    ]);
  });

  test('scan_text her türü konumuyla bulur, değer vermez', async () => {
    const sonuc = await client.callTool({ name: 'scan_text', arguments: { text: METIN } });
    assert.equal(sonuc.isError, false);
    const metin = metni(sonuc);
    for (const [, , deger] of DEGERLER) assert.ok(!metin.includes(deger.slice(0, 12)));
    const nesne = JSON.parse(metin);
    assert.equal(metin, JSON.stringify(nesne, null, 2));
    const kod = [...METIN];
    assert.deepEqual(
      nesne.findings.map((b) => [b.type, kod.slice(b.start, b.end).join('')]),
      DEGERLER.map(([tur, , deger]) => [tur, deger]),
    );
    assert.deepEqual(nesne.counts, Object.fromEntries(DEGERLER.map(([tur]) => [tur, 1])));
  });

  test('mask_text her değeri oturum önekli yer tutucuyla değiştirir', async () => {
    const nesne = JSON.parse(metni(await client.callTool({ name: 'mask_text', arguments: { text: METIN } })));
    const onek = /\[(ZV[0-9A-F]{6}_)EMAIL_1\]/.exec(nesne.masked)?.[1];
    assert.ok(onek, nesne.masked);
    const beklenen = DEGERLER.map(([, etiket], i) => ONEKLER[i] + `[${onek}${etiket}_1]`).join('') + '\n';
    assert.equal(nesne.masked, beklenen);
    assert.deepEqual(Object.keys(nesne.counts), DEGERLER.map(([tur]) => tur));
    // The same value later, glued into a word, keeps its placeholder.
    const ikinci = JSON.parse(
      metni(await client.callTool({ name: 'mask_text', arguments: { text: 'xx' + DEGERLER[8][2] + 'yy' } })),
    );
    assert.deepEqual(ikinci, { masked: `xx[${onek}TERM_1]yy`, counts: { ozel: 1 } });
  });

  test('istemcinin gördüğü hatalar', async () => {
    const eksik = await client.callTool({ name: 'scan_text', arguments: {} });
    assert.equal(eksik.isError, true);
    assert.equal(metni(eksik), 'Error executing tool scan_text: invalid arguments: text: required');
    const tur = await client.callTool({ name: 'mask_text', arguments: { text: 5 } });
    assert.equal(metni(tur), 'Error executing tool mask_text: invalid arguments: text: expected string, got integer');
    const yok = await client.callTool({ name: 'read_nothing', arguments: {} });
    assert.equal(yok.isError, true);
    assert.equal(metni(yok), 'Unknown tool: read_nothing');
    // A settings file that cannot be read at all is an unexpected failure: nothing of it reaches the client.
    const ayar = join(kok, 'Vantorel', 'ayarlar.json');
    rmSync(ayar);
    mkdirSync(ayar);
    const bozuk = await client.callTool({ name: 'scan_text', arguments: { text: 'x' } });
    rmSync(ayar, { recursive: true });
    assert.equal(bozuk.isError, true);
    assert.equal(metni(bozuk), 'Error executing tool scan_text');
    // The server goes on serving.
    const sonra = await client.callTool({ name: 'scan_text', arguments: { text: 'x' } });
    assert.equal(metni(sonra), '{\n  "findings": [],\n  "counts": {}\n}');
    await client.ping();
  });

  test('bilinmeyen yöntem standart bir JSON-RPC hatasıdır', async () => {
    await assert.rejects(client.listResources(), /-32601|Method not found/);
  });

  test('mcp.log başlangıç satırını klasör sayısıyla tutar', () => {
    const gunluk = readFileSync(join(kok, 'Vantorel', 'mcp.log'), 'utf8');
    assert.match(gunluk, /INFO ormivast\.mcp: mcp server started, 2 folder\(s\)\r\n/);
    assert.ok(existsSync(join(kok, 'Vantorel', 'mcp-cokme.log')));
  });
});

describe('süreç', () => {
  const basla = {
    jsonrpc: '2.0',
    id: 0,
    method: 'initialize',
    params: { protocolVersion: '2024-11-05', capabilities: {}, clientInfo: { name: 't', version: '0' } },
  };

  test('istemci girdiyi kapatınca durum 0', async () => {
    const kok = veriDizini();
    const r = await calistir(['--mcp'], { girdi: JSON.stringify(basla) + '\n', env: { LOCALAPPDATA: programYolu(kok) } });
    assert.deepEqual([r.kod, r.sinyal], [0, null]);
    // The protocol's stream is binary on every system: a bare LF ends each message.
    assert.ok(!r.cikti.includes('\r'));
    const satirlar = r.cikti.split('\n');
    assert.equal(satirlar.length, 2);
    const cevap = JSON.parse(satirlar[0]);
    assert.equal(cevap.id, 0);
    assert.equal(cevap.result.protocolVersion, '2024-11-05');
    rmSync(kok, { recursive: true, force: true });
  });

  test('kapanan çıktı süreci sinyalle öldürmez', async () => {
    const kok = veriDizini();
    const cocuk = spawn(VANTOREL, ['--mcp'], { env: { LOCALAPPDATA: programYolu(kok) } });
    cocuk.stdout.destroy();
    const ping = JSON.stringify({ jsonrpc: '2.0', id: 1, method: 'ping' }) + '\n';
    cocuk.stdin.on('error', () => {});
    cocuk.stdin.end(ping.repeat(20000));
    const [kod, sinyal] = await once(cocuk, 'exit');
    assert.deepEqual([kod, sinyal], [0, null]);
    rmSync(kok, { recursive: true, force: true });
  });

  test('yanlış argüman 2 ile biter, veri klasörüne dokunmaz', async () => {
    for (const args of [['--mcp', '--kok'], ['--mcp', 'x'], ['--mcp', '--mcp'], ['--kok', 'a', '--mcp', '--bilinmeyen']]) {
      const kok = mkdtempSync(join(tmpdir(), 'vantorel-mcp-'));
      const r = await calistir(args, { env: { LOCALAPPDATA: programYolu(kok) } });
      assert.equal(r.kod, 2, args.join(' '));
      assert.match(lf(r.hata), /^usage: ormivast\.mcp_sunucu \[-h\] \[--kok KOK\]\normivast\.mcp_sunucu: error: /);
      assert.equal(r.cikti, '');
      assert.ok(!existsSync(join(kok, 'Vantorel')), args.join(' '));
      rmSync(kok, { recursive: true, force: true });
    }
  });

  test('--help yardımı verir ve 0 ile biter', async () => {
    const kok = mkdtempSync(join(tmpdir(), 'vantorel-mcp-'));
    const r = await calistir(['--mcp', '--help'], { env: { LOCALAPPDATA: programYolu(kok) } });
    assert.equal(r.kod, 0);
    assert.match(lf(r.cikti), /--kok KOK {3}folder Vantorel may read and write \(repeatable\)\n/);
    assert.ok(!existsSync(join(kok, 'Vantorel')));
    rmSync(kok, { recursive: true, force: true });
  });

  // The Windows program is cross-built without Qt for Windows: it has no tray role and says so.
  test('--mcp olmadan Windows programı tepsi rolü olmadığını söyler', { skip: !WINDOWS }, async () => {
    for (const args of [[], ['--MCP'], ['--mcp=1']]) {
      const r = await calistir(args);
      assert.equal(r.kod, 1, args.join(' '));
      assert.match(r.hata, /tray application is not available in this Windows build/);
    }
  });

  // Offscreen there is no system tray, so the tray role stops at its message box: its log shows which role ran.
  test('--mcp olmadan tepsi rolü başlar', { skip: WINDOWS }, async () => {
    for (const args of [[], ['--MCP'], ['--mcp=1']]) {
      const kok = mkdtempSync(join(tmpdir(), 'vantorel-tepsi-'));
      const cocuk = spawn(VANTOREL, args, {
        env: { PATH: process.env.PATH ?? '', LOCALAPPDATA: kok, QT_QPA_PLATFORM: 'offscreen' },
        stdio: 'ignore',
      });
      const log = join(kok, 'Vantorel', 'uygulama.log');
      for (let i = 0; i < 100 && !existsSync(log); i++) await new Promise((r) => setTimeout(r, 100));
      const bitti = once(cocuk, 'close');
      cocuk.kill('SIGKILL');
      await bitti;
      assert.ok(existsSync(log), args.join(' '));
      assert.ok(!existsSync(join(kok, 'Vantorel', 'mcp.log')), args.join(' '));
      rmSync(kok, { recursive: true, force: true });
    }
  });
});
