// The file, clipboard, protection and status tools end to end, through the official MCP TypeScript client over
// stdio: what the client sees never holds a real value, and what lands on disk holds them all.
// VANTOREL names the executable; the data folder comes through LOCALAPPDATA.

import { test, describe, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import {
  chmodSync,
  lstatSync,
  mkdirSync,
  mkdtempSync,
  readFileSync,
  readdirSync,
  rmSync,
  statSync,
  symlinkSync,
  writeFileSync,
} from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { Client } from '@modelcontextprotocol/sdk/client/index.js';
import { StdioClientTransport } from '@modelcontextprotocol/sdk/client/stdio.js';
import { WINDOWS, programYolu } from './windows.mjs';

const VANTOREL = process.env.VANTOREL;
assert.ok(VANTOREL, 'VANTOREL must name the executable');

const EPOSTA = 'ali@firma.com.tr';
const IBAN = 'TR33 0006 1005 1978 6457 8413 26';
const ANAHTAR = 'sk-proj-abcdefghijklmnopqrstuvwxyz012345';
const YENI_EPOSTA = 'veli@ornek.com.tr';
const TERIM = 'Proje Kartal';
const DEGERLER = [EPOSTA, IBAN, ANAHTAR, YENI_EPOSTA, TERIM];

// A call may take a moment, never for ever: a hang shows as a failed call.
const SURE = { timeout: 10000 };

const TURLER = ['ozel_anahtar', 'api_anahtari', 'token', 'gizli', 'iban', 'kredi_karti', 'tckn', 'eposta', 'ozel'];

describe('dosya, pano ve koruma araçları', () => {
  let kok; // data folder root (LOCALAPPDATA)
  let proje; // the allowed folder
  let disari; // a folder beside it, outside the sandbox
  let taklit; // the stand-in desktop file
  let client;
  let transport;
  const cevaplar = []; // every text the client received

  async function cagir(name, args) {
    const sonuc = await client.callTool({ name, arguments: args }, undefined, SURE);
    assert.equal(sonuc.content.length, 1);
    const metin = sonuc.content[0].text;
    cevaplar.push(metin);
    return { hata: sonuc.isError, metin, nesne: sonuc.isError ? null : JSON.parse(metin) };
  }

  before(async () => {
    kok = mkdtempSync(join(tmpdir(), 'vantorel-araclar-'));
    mkdirSync(join(kok, 'Vantorel'));
    proje = join(kok, 'proje');
    disari = join(kok, 'disari');
    mkdirSync(proje);
    mkdirSync(disari);
    taklit = join(kok, 'masaustu.json');
    writeFileSync(taklit, '{}');
    transport = new StdioClientTransport({
      command: VANTOREL,
      args: ['--mcp', '--kok', programYolu(proje)],
      env: { LOCALAPPDATA: programYolu(kok), HOME: kok, PATH: process.env.PATH ?? '', ORMIVAST_TAKLIT: taklit },
      stderr: 'pipe',
    });
    client = new Client({ name: 'ormivast-test', version: '0' });
    await client.connect(transport);
  });
  after(async () => {
    await transport.close();
    rmSync(kok, { recursive: true, force: true });
  });

  test('dokuz araç, sırayla, açıklama, şema ve ipuçlarıyla', async () => {
    const { tools } = await client.listTools();
    assert.deepEqual(
      tools.map((t) => t.name),
      [
        'scan_text',
        'mask_text',
        'read_file_masked',
        'write_file_restored',
        'copy_restored_to_clipboard',
        'add_custom_terms',
        'enable_detection_types',
        'get_protection_status',
        'get_activity_summary',
      ],
    );
    const satirlar = (...s) => s.join('\n        ');
    const metin = (ad) => ({ type: 'object', properties: { [ad]: { type: 'string' } }, required: [ad] });
    const dizi = (ad) => ({
      type: 'object',
      properties: { [ad]: { type: 'array', items: { type: 'string' } } },
      required: [ad],
    });
    const salt = { readOnlyHint: true, openWorldHint: false };
    const yikici = { destructiveHint: true, openWorldHint: false };
    const esgucul = { idempotentHint: true, openWorldHint: false };
    assert.deepEqual(tools.slice(2), [
      {
        name: 'read_file_masked',
        description: satirlar(
          'Read a UTF-8 text file from an allowed folder with every sensitive value replaced by a',
          'placeholder. Use this instead of reading .env, config, log or data files directly.',
        ),
        inputSchema: metin('path'),
        annotations: salt,
      },
      {
        name: 'write_file_restored',
        description: satirlar(
          'Write text to a file in an allowed folder, first putting the real values back in place',
          "of this session's placeholders. The restored content is not returned. Keeps the existing",
          "file's line endings and BOM. Refuses to replace an existing file unless overwrite=true.",
        ),
        inputSchema: {
          type: 'object',
          properties: {
            path: { type: 'string' },
            content: { type: 'string' },
            overwrite: { type: 'boolean', default: false },
          },
          required: ['path', 'content'],
        },
        annotations: yikici,
      },
      {
        name: 'copy_restored_to_clipboard',
        description: satirlar(
          "Put the text on the user's clipboard with this session's placeholders replaced by the",
          'real values, so the user can paste it elsewhere. The restored text is not returned.',
        ),
        inputSchema: metin('text'),
        annotations: yikici,
      },
      {
        name: 'add_custom_terms',
        description: satirlar(
          'Add sensitive terms (customer names, project code names, internal host names) to',
          "Vantorel's dictionary, for this server and the tray app. Case-insensitive, whole words.",
          'Terms are never listed back.',
        ),
        inputSchema: dizi('terms'),
        annotations: esgucul,
      },
      {
        name: 'enable_detection_types',
        description:
          'Switch detection types on. Valid types: ' +
          TURLER.join(', ') +
          '. Switching a type off is only possible in the Vantorel settings window.',
        inputSchema: dizi('types'),
        annotations: esgucul,
      },
      {
        name: 'get_protection_status',
        description: satirlar(
          'Which detection types are on, how many custom terms exist (not the terms), which',
          'folders are shared, and how many placeholders this session holds.',
        ),
        inputSchema: { type: 'object', properties: {} },
        annotations: salt,
      },
      {
        name: 'get_activity_summary',
        description: satirlar(
          'Counts of Vantorel events (alerts, masked, ignored, restored) and finding types over',
          'the last `days` days, from the tray app and this server. No values are stored.',
        ),
        inputSchema: { type: 'object', properties: { days: { type: 'integer', default: 7 } } },
        annotations: salt,
      },
    ]);
  });

  test('oku, yer tutucularla düzenle, geri yazıp yeniden oku: istemci değer görmez', async () => {
    const eklendi = await cagir('add_custom_terms', { terms: [TERIM, ' proje   kartal '] });
    assert.deepEqual(eklendi.nesne, { added: 1, total: 1 });

    const env = join(proje, '.env');
    const ozgun = `\uFEFFMAIL=${EPOSTA}\r\nIBAN=${IBAN}\r\nKEY=${ANAHTAR}\r\nPROJE=${TERIM}\r\n`;
    writeFileSync(env, ozgun);
    chmodSync(env, 0o600);

    const ilk = await cagir('read_file_masked', { path: '.env' });
    assert.equal(ilk.hata, false);
    assert.equal(ilk.nesne.path, programYolu(env));
    const onek = /\[(ZV[0-9A-F]{6}_)EMAIL_1\]/.exec(ilk.nesne.content)?.[1];
    assert.ok(onek, ilk.nesne.content);
    const y = (etiket) => `[${onek}${etiket}_1]`;
    assert.equal(
      ilk.nesne.content,
      `MAIL=${y('EMAIL')}\nIBAN=${y('IBAN')}\nKEY=${y('API_KEY')}\nPROJE=${y('TERM')}\n`,
    );
    assert.deepEqual(ilk.nesne.counts, { eposta: 1, iban: 1, api_anahtari: 1, ozel: 1 });

    // The client edits with the placeholders in place: moves a line, adds one, and writes it back.
    const duzenli =
      ilk.nesne.content.replace(`MAIL=${y('EMAIL')}\n`, '') + `MAIL=${y('EMAIL')}\nCC=${YENI_EPOSTA}\nBAD=[${onek}X_9]\n`;
    const yazilan = await cagir('write_file_restored', { path: programYolu(env), content: duzenli, overwrite: true });
    assert.deepEqual(yazilan.nesne, { path: programYolu(env), restored: 4, unknown_placeholders: [`[${onek}X_9]`] });
    assert.equal(
      readFileSync(env, 'utf8'),
      `\uFEFFIBAN=${IBAN}\r\nKEY=${ANAHTAR}\r\nPROJE=${TERIM}\r\nMAIL=${EPOSTA}\r\nCC=${YENI_EPOSTA}\r\nBAD=[${onek}X_9]\r\n`,
    );
    if (!WINDOWS) assert.equal(statSync(env).mode & 0o777, 0o600);
    assert.deepEqual(readdirSync(proje), ['.env']);

    // Read again: the known values keep their placeholders, the new one gets the next.
    const tekrar = await cagir('read_file_masked', { path: programYolu(env) });
    assert.equal(
      tekrar.nesne.content,
      `IBAN=${y('IBAN')}\nKEY=${y('API_KEY')}\nPROJE=${y('TERM')}\nMAIL=${y('EMAIL')}\nCC=[${onek}EMAIL_2]\nBAD=[${onek}X_9]\n`,
    );

    // The clipboard gets the restored text; a busy one is reported by kind, with no event.
    const pano = await cagir('copy_restored_to_clipboard', { text: `mail ${y('EMAIL')}` });
    assert.deepEqual(pano.nesne, { restored: 1, unknown_placeholders: [] });
    if (!WINDOWS) {
      writeFileSync(taklit, '{"pano_mesgul": true}');
      const mesgul = await cagir('copy_restored_to_clipboard', { text: `mail ${y('EMAIL')}` });
      assert.equal(mesgul.hata, true);
      assert.equal(mesgul.metin, 'Error executing tool copy_restored_to_clipboard: Clipboard not available: PanoMesgul');
    }

    const durum = await cagir('get_protection_status', {});
    assert.deepEqual(durum.nesne, {
      detection_types: Object.fromEntries(TURLER.map((t) => [t, true])),
      custom_term_count: 1,
      allowed_folders: [programYolu(proje)],
      session_placeholders: 5,
    });
    const ozet = await cagir('get_activity_summary', {});
    assert.deepEqual(ozet.nesne, {
      days: 7,
      events: { uyari: 0, maskele: 2, yoksay: 0, geri_al: 0, geri_coz: 2 },
      types_in_alerts: {},
    });

    for (const metin of cevaplar)
      for (const deger of DEGERLER) assert.ok(!metin.includes(deger), `a response holds a value: ${metin}`);
    const gunluk = readFileSync(join(kok, 'Vantorel', 'mcp.log'), 'utf8');
    assert.match(gunluk, /INFO ormivast\.mcp: read_file_masked: \{'eposta': 1, 'iban': 1, 'api_anahtari': 1, 'ozel': 1\}\r\n/);
    assert.match(gunluk, /INFO ormivast\.mcp: write_file_restored: 4 restored, 1 unknown\r\n/);
    assert.match(gunluk, /INFO ormivast\.mcp: add_custom_terms: 1 added\r\n/);
    for (const deger of DEGERLER) assert.ok(!gunluk.includes(deger));
    assert.ok(!gunluk.includes(proje) && !gunluk.includes(programYolu(proje)));
  });

  test('bağlantılar ve FIFO ne dışarı kaçırır ne takar', { skip: WINDOWS && 'POSIX links and FIFOs' }, async () => {
    const hedef = join(disari, 'hedef.txt');
    writeFileSync(hedef, `MAIL=${EPOSTA}\n`);
    symlinkSync(hedef, join(proje, 'kacis'));
    const okuma = await cagir('read_file_masked', { path: 'kacis' });
    assert.equal(okuma.metin, `Error executing tool read_file_masked: Path is outside the allowed folders: ${proje}`);
    const yazma = await cagir('write_file_restored', { path: 'kacis', content: 'x', overwrite: true });
    assert.equal(yazma.hata, true);

    // A link planted under the temporary name is not followed.
    writeFileSync(join(disari, 'tuzak'), '');
    symlinkSync(join(disari, 'tuzak'), join(proje, 'a.txt.omtmp'));
    const maske = await cagir('mask_text', { text: EPOSTA });
    const a = await cagir('write_file_restored', { path: 'a.txt', content: maske.nesne.masked });
    assert.equal(a.hata, false);
    assert.equal(readFileSync(join(proje, 'a.txt'), 'utf8'), EPOSTA);
    assert.equal(readFileSync(join(disari, 'tuzak'), 'utf8'), '');
    assert.ok(lstatSync(join(proje, 'a.txt.omtmp')).isSymbolicLink());
    assert.equal(readFileSync(hedef, 'utf8'), `MAIL=${EPOSTA}\n`);
    assert.deepEqual(readdirSync(disari).sort(), ['hedef.txt', 'tuzak']);

    // Nobody writes to this FIFO: opening it the plain way would block the server for ever.
    const boru = join(proje, 'boru');
    execFileSync('mkfifo', [boru]);
    const fifo = await cagir('read_file_masked', { path: 'boru' });
    assert.equal(fifo.metin, `Error executing tool read_file_masked: Not a file: ${boru}`);
    const ustune = await cagir('write_file_restored', { path: 'boru', content: 'x' });
    assert.equal(
      ustune.metin,
      `Error executing tool write_file_restored: File exists: ${boru}. Pass overwrite=true to replace it.`,
    );
    // The allowed folder itself cannot be replaced, and nothing appears beside it.
    const klasor = await cagir('write_file_restored', { path: proje, content: 'x', overwrite: true });
    assert.equal(klasor.metin, 'Error executing tool write_file_restored');
    assert.deepEqual(readdirSync(kok).sort(), ['Vantorel', 'disari', 'masaustu.json', 'proje']);
    await client.ping();
  });

  test('korumayı yalnızca artıran ayar araçları', async () => {
    const ayar = join(kok, 'Vantorel', 'ayarlar.json');
    const bilinmeyen = await cagir('enable_detection_types', { types: ['iban', 'yok'] });
    assert.equal(
      bilinmeyen.metin,
      `Error executing tool enable_detection_types: Unknown types ['yok']; valid: [${TURLER.map((t) => `'${t}'`).join(', ')}]`,
    );
    const json = JSON.parse(readFileSync(ayar, 'utf8'));
    json.kapali_turler = ['iban', 'tckn'];
    writeFileSync(ayar, JSON.stringify(json));
    const acilan = await cagir('enable_detection_types', { types: ['iban'] });
    assert.deepEqual(acilan.nesne, { enabled: ['iban'], still_disabled: ['tckn'] });
    const durum = await cagir('get_protection_status', {});
    assert.equal(durum.nesne.detection_types.tckn, false);
    assert.equal(durum.nesne.detection_types.iban, true);
    const fazla = await cagir('add_custom_terms', { terms: Array(501).fill('a') });
    assert.equal(fazla.metin, 'Error executing tool add_custom_terms: At most 500 terms per call');
    const tur = await cagir('add_custom_terms', { terms: [1] });
    assert.equal(tur.hata, true);
  });
});
