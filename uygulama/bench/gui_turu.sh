#!/usr/bin/env bash
# GUI iş parçacığının en uzun turu: 1.000.000 ürünlü ilk indirme sürerken (100 ms'de bir okutma ve
# saat yoklaması, 250 ms'de bir satış), aynı koşuda aynı yükte yanında boş olay döngüsü (yalnız
# ölçümün 1 ms'lik zamanlayıcısı; makinenin ve sanal makinenin uyanma payı) ve indirme yokken
# okutmanın kendi turu. Tek komut:
#
#   uygulama/bench/gui_turu.sh [-c çekirdekler] [-s saniye] [-i]
#     -c  programın çekirdekleri (taskset; varsayılan 2-7; 0 ve 1 CI'ın zaman ölçümlerine ayrılmış)
#     -s  koşunun en uzun süresi, saniye (varsayılan 1800)
#     -i  tur izi de (OLCUM_TUR_IZI=1): en uzun ve en çok işlemci harcayan turlarda hangi olaylar
#         (tur_izi.h); iz her olayda saat okur, turları biraz uzatır: sayılar izsiz koşudan alınır
#
# Başta ve sonda makinenin yükü (/proc/loadavg) yazılır. Sonda her satır için: en uzun tur, bütün
# turların p99'u ve p99,9'u, en uzun turda GUI'nin kendi işlemci süresi, en çok işlemci harcayan
# tur, turların işlemci süresinin p99'u, en uzun turun çekirdek beklenerek geçen payı, GUI kilit
# beklemeleri ve okutmanın en uzunu. Programın bütün çıktısı (-i ile tur izleri de)
# OLCUM_KLASORU'nda (varsayılan geçici bir klasör).
# Program: build/uygulama/uygulama_olcumleri (OLCUM_PROGRAMI ile değiştirilebilir).
set -euo pipefail

kok=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
program=${OLCUM_PROGRAMI:-$kok/build/uygulama/uygulama_olcumleri}
cekirdekler=2-7
sinir=1800
while getopts "c:s:ih" secenek; do
  case "$secenek" in
    c) cekirdekler=$OPTARG ;;
    s) sinir=$OPTARG ;;
    i) export OLCUM_TUR_IZI=1 ;;
    *)
      sed -n 's/^#   \(uygulama\/bench\/gui_turu.sh.*\)/\1/p' "${BASH_SOURCE[0]}" >&2
      exit 2
      ;;
  esac
done
if [ ! -x "$program" ]; then
  echo "$program yok: önce cmake --build build --target uygulama_olcumleri" >&2
  exit 1
fi
klasor=${OLCUM_KLASORU:-$(mktemp -d "${TMPDIR:-/tmp}/gui_turu.XXXXXX")}
mkdir -p "$klasor"

echo "=== $(date '+%F %T')  çekirdekler $cekirdekler  yük: $(cat /proc/loadavg)"
durum=0
QT_QPA_PLATFORM=offscreen TZ=${TZ:-Europe/Istanbul} LANG=C.UTF-8 \
  timeout -k 10 "$sinir" taskset -c "$cekirdekler" "$program" \
  --benchmark_filter='^(BM_EsanliIlkIndirme/1000000|BM_EsanliOkutmaTabani|BM_EsanliBosDongu)(/|$)' \
  --benchmark_counters_tabular=true --benchmark_format=console \
  --benchmark_out="$klasor/sonuc.json" --benchmark_out_format=json \
  >"$klasor/cikti.txt" 2>&1 || durum=$?
echo "=== bitti $(date '+%F %T')  yük: $(cat /proc/loadavg)  (program çıkışı $durum)"

python3 - "$klasor" <<'PY'
import json, os, sys
klasor = sys.argv[1]
sutunlar = [
    ("en_uzun_tur_ms", "en uzun tur"),
    ("tum_tur_p99_ms", "tur p99"),
    ("tum_tur_p999_ms", "tur p99,9"),
    ("en_uzun_turdaki_is_ms", "en uzunda işlemci"),
    ("en_cok_isli_tur_ms", "en çok işlemcili tur"),
    ("tum_tur_islemci_p99_ms", "işlemci p99"),
    ("en_uzun_turdaki_kuyruk_ms", "en uzunda çekirdek bekleme"),
    ("gui_kilit_bekleme_sayisi", "kilit bekleme"),
    ("okutma_en_uzun_ms", "okutma en uzun"),
]
try:
    with open(os.path.join(klasor, "sonuc.json")) as f:
        veri = json.load(f)
except (OSError, ValueError):
    print("sonuç yok: program yarıda kaldı; çıktı:", os.path.join(klasor, "cikti.txt"))
    sys.exit(1)
def bicim(d):
    return f"{d:.1f}" if isinstance(d, (int, float)) else str(d)
print("| satır | " + " | ".join(b for _, b in sutunlar) + " |")
print("|---|" + "---|" * len(sutunlar))
for b in veri.get("benchmarks", []):
    ad = b["name"].split("/iterations:")[0]
    if b.get("error_occurred"):
        print(f"| {ad} | HATA: {b.get('error_message', '')} |")
        continue
    print(f"| {ad} | " + " | ".join(bicim(b[k]) if k in b else "" for k, _ in sutunlar) + " |")
print("(ms; programın bütün çıktısı: " + os.path.join(klasor, "cikti.txt") + ")")
PY
