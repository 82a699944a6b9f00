#!/usr/bin/env bash
# Eşzamanlılık ölçümlerini başka programlar çekirdekleri doldururken çalıştırır. Adı verilen her
# satır iki yükte, her yükte birkaç geçişle koşar:
#   a  program 6,7. çekirdeklerde; 4. ve 5. çekirdekte birer meşgul döngü (başka çekirdekler dolu)
#   b  program 6,7. çekirdeklerde; aynı 6. ve 7. çekirdekte birer meşgul döngü (programın kendi
#      çekirdekleri dolu)
# Meşgul döngüler olağan öncelikli kabuk döngüleridir; betik nasıl biterse bitsin (Ctrl+C, hata,
# sınır) öldürülür. Her geçişten önce `uptime` yazılır: makinedeki başka yük (derlemeler)
# sonuçların yanında not edilsin.
#
#   uygulama/bench/mesgul_olcum.sh [-y a|b|ab] [-g geçiş] [-s saniye] SATIR...
#     SATIR  ölçümün adı, ör. BM_EsanliIlkIndirme/100000 ya da BM_EsanliCevrimdisiTeslim
#     -y     yükler (varsayılan ab)
#     -g     her yükte geçiş sayısı (varsayılan 3)
#     -s     bir geçişin en uzun süresi, saniye (varsayılan 1800); aşan geçiş durdurulur, o ana
#            dek yazılan satırlar (yineleme başına ilerleme) kalır
# Program: build/uygulama/uygulama_olcumleri (OLCUM_PROGRAMI ile değiştirilebilir). Her geçişin
# çıktısı ve JSON'u OLCUM_KLASORU'na (varsayılan geçici bir klasör) yazılır; sonda her geçiş için
# başlıca sayaçlar tablo olarak basılır.
set -euo pipefail

kok=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
program=${OLCUM_PROGRAMI:-$kok/build/uygulama/uygulama_olcumleri}
yukler=ab
gecis=3
sinir=1800

kullanim() {
  sed -n 's/^#   \(uygulama\/bench\/mesgul_olcum.sh.*\)/\1/p' "${BASH_SOURCE[0]}" >&2
  exit 2
}
while getopts "y:g:s:h" secenek; do
  case "$secenek" in
    y) yukler=$OPTARG ;;
    g) gecis=$OPTARG ;;
    s) sinir=$OPTARG ;;
    *) kullanim ;;
  esac
done
shift $((OPTIND - 1))
[ $# -gt 0 ] || kullanim
case "$yukler" in a | b | ab | ba) ;; *) kullanim ;; esac
[[ "$gecis" =~ ^[1-9][0-9]*$ && "$sinir" =~ ^[1-9][0-9]*$ ]] || kullanim
if [ ! -x "$program" ]; then
  echo "$program yok: önce cmake --build build --target uygulama_olcumleri" >&2
  exit 1
fi
if [ "$(nproc --all)" -lt 8 ]; then
  echo "Yükler 4-7. çekirdekleri kullanır; bu makinede $(nproc --all) çekirdek var." >&2
  exit 1
fi

# Satır adları birbirinin önekidir (100000 ve 1000000): her ad tam bir bileşen olarak eşlenir.
suzgec=""
for satir in "$@"; do
  suzgec+="${suzgec:+|}^${satir}(/|\$)"
done

klasor=${OLCUM_KLASORU:-$(mktemp -d "${TMPDIR:-/tmp}/mesgul_olcum.XXXXXX")}
mkdir -p "$klasor"

# Meşgul döngüler: süreç numaraları burada; çıkışta hepsi öldürülür.
dongular=()
donguleri_durdur() {
  local p
  for p in "${dongular[@]}"; do
    kill "$p" 2>/dev/null || true
  done
  for p in "${dongular[@]}"; do
    wait "$p" 2>/dev/null || true
  done
  dongular=()
}
program_pid=""
izleyen_pid=""
bitir() {
  trap - EXIT INT TERM
  [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null || true
  [ -n "$izleyen_pid" ] && kill "$izleyen_pid" 2>/dev/null || true
  donguleri_durdur
}
trap bitir EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

dongu_baslat() { # çekirdek
  taskset -c "$1" bash -c 'while :; do :; done' &
  dongular+=("$!")
}

# Bir geçiş: program 6,7'de, sınırlı süre. Çıktı dosyaya, yazıldıkça ekrana.
gecis_calistir() { # etiket
  local etiket=$1 cikti="$klasor/$1.txt" json="$klasor/$1.json" durum=0
  echo "=== $etiket  $(date '+%F %T')  yük: $(uptime | sed 's/.*load average: //')"
  echo "    süren derleyici süreçleri (cc1plus): $(pgrep -c -x cc1plus || true)"
  QT_QPA_PLATFORM=offscreen TZ=${TZ:-Europe/Istanbul} LANG=C.UTF-8 \
    timeout -k 10 "$sinir" taskset -c 6,7 "$program" \
    --benchmark_filter="$suzgec" --benchmark_counters_tabular=true \
    --benchmark_format=console --benchmark_out="$json" --benchmark_out_format=json \
    >"$cikti" 2>&1 &
  program_pid=$!
  tail -n +1 -f --pid="$program_pid" "$cikti" &
  izleyen_pid=$!
  wait "$program_pid" || durum=$?
  program_pid=""
  wait "$izleyen_pid" 2>/dev/null || true
  izleyen_pid=""
  if [ "$durum" -eq 124 ] || [ "$durum" -eq 137 ]; then
    echo "!!! $etiket: $sinir sn sınırında durduruldu" | tee -a "$cikti"
  elif [ "$durum" -ne 0 ]; then
    echo "!!! $etiket: program $durum koduyla bitti" | tee -a "$cikti"
  fi
}

for yuk in $(echo "$yukler" | grep -o .); do
  case "$yuk" in
    a) dongu_baslat 4; dongu_baslat 5 ;;
    b) dongu_baslat 6; dongu_baslat 7 ;;
  esac
  sleep 1
  for ((i = 1; i <= gecis; i++)); do
    gecis_calistir "${yuk}${i}"
  done
  donguleri_durdur
done

# Özet: geçiş başına başlıca sayaçlar (JSON'u tam yazılmamış geçişin yalnız ilerleme satırları
# yukarıdadır).
echo
echo "=== Özet ($klasor)"
python3 - "$klasor" <<'PY'
import glob, json, os, sys

sutunlar = [
    ("en_uzun_tur_ms", "en uzun tur"),
    ("gui_kilit_en_uzun_bekleme_ms", "kilit en uzun"),
    ("gui_kilit_bekleme_sayisi", "kilit sayısı"),
    ("okutma_en_uzun_ms", "okutma en uzun"),
    ("satis_yazimi_en_uzun_ms", "satış en uzun"),
    ("satis_yazimi_p50_ms", "satış p50"),
    ("satis_yazimi_sayisi", "satış"),
    ("satis_yazimi_hatali", "hatalı"),
    ("indirme_ms", "indirme"),
    ("cevrimici_ms", "çevrimiçi"),
    ("teslim_hizmet_ms", "hizmet kabul"),
    ("teslim_ms", "teslim"),
    ("teslim_zaman_asimi", "zaman aşımı"),
]
satirlar = []
for yol in sorted(glob.glob(os.path.join(sys.argv[1], "*.json"))):
    etiket = os.path.basename(yol)[:-5]
    try:
        with open(yol) as f:
            veri = json.load(f)
    except (OSError, ValueError):
        satirlar.append((etiket, "(JSON yok: geçiş yarıda kaldı)", {}))
        continue
    for b in veri.get("benchmarks", []):
        ad = b["name"].split("/iterations:")[0]
        if b.get("error_occurred"):
            satirlar.append((etiket, ad, {"hata": b.get("error_message", "")}))
        else:
            satirlar.append((etiket, ad, b))

def bicim(d):
    if isinstance(d, (int, float)):
        if float(d).is_integer() or d >= 100:
            return f"{d:.0f}"
        return f"{d:.1f}"
    return str(d)

gorulen = [s for s in sutunlar if any(s[0] in b for _, _, b in satirlar)]
def satir(hucreler):
    print("| " + " | ".join(hucreler) + " |")

satir(["geçiş", "satır"] + [b for _, b in gorulen])
print("|" + "---|" * (2 + len(gorulen)))
for etiket, ad, b in satirlar:
    if "hata" in b:
        satir([etiket, ad, "HATA: " + b["hata"]])
    else:
        satir([etiket, ad] + [bicim(b[k]) if k in b else "" for k, _ in gorulen])
PY
