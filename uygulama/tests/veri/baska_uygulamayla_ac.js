// Veritabanı dosyasını başka bir SQLCipher 4 uyumlu uygulamayla (SQLite3 Multiple Ciphers)
// açar: satırları okur, bir meta satırı yazar, okuduklarını JSON olarak basar.
//   node baska_uygulamayla_ac.js <dosya>     anahtar LORBEK_VT_ANAHTARI ortam değişkeninde
'use strict';

const Database = require('better-sqlite3-multiple-ciphers');

const yol = process.argv[2];
const anahtar = process.env.LORBEK_VT_ANAHTARI;
if (!yol || anahtar === undefined) {
  console.error('kullanım: node baska_uygulamayla_ac.js <dosya> (LORBEK_VT_ANAHTARI gerekli)');
  process.exit(2);
}

const db = new Database(yol, { fileMustExist: true });
db.pragma("cipher = 'sqlcipher'");
db.pragma('legacy = 4');
db.pragma(`key = '${anahtar.replace(/'/g, "''")}'`);

const sonuc = {
  surum: db.pragma('user_version', { simple: true }),
  gunluk: db.pragma('journal_mode', { simple: true }),
  giden: db.prepare('SELECT device_seq, client_uuid, tur, zarf, fis FROM giden ORDER BY device_seq').all(),
  firma: db.prepare("SELECT deger FROM meta WHERE anahtar = 'company_id'").get().deger,
};
db.prepare("INSERT INTO meta(anahtar, deger) VALUES ('ikinci_uygulama', ?) " +
           'ON CONFLICT(anahtar) DO UPDATE SET deger = excluded.deger').run('yazdı');
db.close();
process.stdout.write(JSON.stringify(sonuc));
