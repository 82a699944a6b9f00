#!/usr/bin/env python3
"""Toplu (unity) derlemede çakışabilecek dosya içi adları listeler.

Bir hedefin kaynakları sekizer sekizer tek derleme biriminde birleşir; iki kaynağın adsız ad
alanındaki (ya da `static`) aynı ad, hangi kaynakların aynı birime düştüğüne göre derlemeyi
bozar. Bu betik her hedef için:
  - iki ya da daha çok kaynakta tanımlanan dosya içi adları,
  - hedefin bir başlığında ad alanı düzeyinde bildirilmiş bir adla aynı olan dosya içi adları
listeler. Hedeflerin kaynakları yapı klasörünün derleme komutlarındaki (compile_commands.json)
toplu birim dosyalarından (Unity/unity_*.cxx) okunur. Bulgu varsa çıkış kodu 1'dir.

  python3 scripts/yerel_adlar.py <yapı klasörü>
"""
import collections
import json
import pathlib
import re
import sys

_KIMLIK = re.compile(r"[A-Za-z_]\w*")
_ANAHTAR = {
    "alignas", "alignof", "auto", "bool", "break", "case", "catch", "char", "class", "const",
    "consteval", "constexpr", "constinit", "continue", "co_await", "co_return", "co_yield",
    "decltype", "default", "delete", "do", "double", "else", "enum", "explicit", "extern",
    "false", "float", "for", "friend", "goto", "if", "inline", "int", "long", "mutable",
    "namespace", "new", "noexcept", "nullptr", "operator", "private", "protected", "public",
    "return", "short", "signed", "sizeof", "static", "static_assert", "static_cast", "struct",
    "switch", "template", "this", "thread_local", "throw", "true", "try", "typedef", "typename",
    "union", "unsigned", "using", "virtual", "void", "volatile", "while", "requires", "concept",
    "final", "override", "const_cast", "reinterpret_cast", "dynamic_cast",
}


# Türe göre aşırı yüklenmek için var olan adlar (gtest'in yazdırma kancası).
_ASIRI_YUKLENEN = {"PrintTo"}


_HAM_DIZGI = re.compile(r'(?:u8|u|U|L)?R"([^(\s]*)\(')
# Yorum, dizgi, önişlemci satırı ya da ham dizgi başlatabilecek karakterler: aradaki düz metin
# karakter karakter yürünmeden kopyalanır (betik CI'da her yapıda bütün kaynakları okur).
_OZEL = re.compile(r"""[#\n/"'uULR]""")


def _temizle(metin):
    """Yorumları, dizgileri ve önişlemci satırlarını boşlukla değiştirir."""
    cikti = []
    i, n = 0, len(metin)
    satir_basi = True
    while i < n:
        c = metin[i]
        if c not in "#\n/\"'uULR":
            m = _OZEL.search(metin, i)
            son = n if m is None else m.start()
            if satir_basi and not metin[i:son].isspace():
                satir_basi = False
            cikti.append(metin[i:son])
            i = son
            continue
        if satir_basi and c == "#":
            # Önişlemci satırı (ters bölüyle süren satırlar dahil)
            while i < n and metin[i] != "\n":
                if metin[i] == "\\" and i + 1 < n and metin[i + 1] == "\n":
                    i += 1
                i += 1
            continue
        if c == "\n":
            satir_basi = True
            cikti.append(c)
            i += 1
            continue
        satir_basi = False
        if metin.startswith("//", i):
            while i < n and metin[i] != "\n":
                i += 1
            continue
        if metin.startswith("/*", i):
            son = metin.find("*/", i + 2)
            i = n if son < 0 else son + 2
            cikti.append(" ")
            continue
        ham = _HAM_DIZGI.match(metin, i, i + 40) if c in "uULR" else None
        if ham and (i == 0 or not (metin[i - 1].isalnum() or metin[i - 1] == "_")):
            bitis = ")" + ham.group(1) + '"'
            son = metin.find(bitis, ham.end())
            i = n if son < 0 else son + len(bitis)
            cikti.append('""')
            continue
        if c in "\"'":
            if c == "'" and i > 0 and metin[i - 1].isalnum():
                k = i
                while k > 0 and (metin[k - 1].isalnum() or metin[k - 1] == "'"):
                    k -= 1
                if metin[k].isdigit():
                    i += 1  # rakam ayırıcı: 1'000
                    cikti.append(c)
                    continue
            j = i + 1
            while j < n and metin[j] != c:
                j += 2 if metin[j] == "\\" else 1
            i = j + 1
            cikti.append('""')
            continue
        cikti.append(c)
        i += 1
    return _nitelikleri_at("".join(cikti))


def _nitelikleri_at(metin):
    """Nitelikleri ([[maybe_unused]], [[gnu::unused]], __attribute__((unused))) boşlukla değiştirir:
    `[[maybe_unused]] int ad()` de `int ad()` gibi okunur. Dizgiler önceden boşaltılmıştır."""
    cikti = []
    i = 0
    for m in re.finditer(r"\[\[|\b__attribute__\s*\(", metin):
        if m.start() < i:
            continue  # bir önceki niteliğin içinde
        acan, kapayan = ("[", "]") if m.group().startswith("[") else ("(", ")")
        k, derinlik = m.start(), 0
        while k < len(metin):
            if metin[k] == acan:
                derinlik += 1
            elif metin[k] == kapayan:
                derinlik -= 1
                if derinlik == 0:
                    break
            k += 1
        cikti.append(metin[i:m.start()])
        cikti.append(" ")
        i = k + 1
    cikti.append(metin[i:])
    return "".join(cikti)


_SIMGE = re.compile(r"[A-Za-z_]\w*|::|->|\d[\w.']*|\S")


def _bildirilen_ad(simgeler):
    """Ad alanı düzeyindeki bir bildirimin adı (yoksa None)."""
    if not simgeler:
        return None
    s = [t for t in simgeler if t not in ("inline", "constexpr", "const", "static", "extern",
                                          "consteval", "constinit", "thread_local", "[[", "]]")]
    if not s:
        return None
    if s[0] == "template":
        # template <...> atlanır
        derinlik, k = 0, 1
        while k < len(s):
            if s[k] == "<":
                derinlik += 1
            elif s[k] == ">":
                derinlik -= 1
                if derinlik == 0:
                    break
            k += 1
        s = s[k + 1:]
    if not s or s[0] in ("namespace", "friend", "typedef", "static_assert", "return"):
        return None
    if s[0] == "using":
        return s[1] if len(s) > 2 and s[2] == "=" else None
    if s[0] in ("struct", "class", "union", "enum", "concept"):
        k = 1
        if k < len(s) and s[k] in ("class", "struct"):
            k += 1
        while k < len(s) and s[k] == "[":
            k += 1
        return s[k] if k < len(s) and _KIMLIK.fullmatch(s[k]) else None
    # Değişken ya da işlev: ilk '(' '=' '{' '[' ';' önündeki ad (şablon argümanları atlanır).
    derinlik = 0
    onceki = None
    for k, t in enumerate(s):
        if t == "<":
            derinlik += 1
        elif t == ">" and derinlik:
            derinlik -= 1
        elif derinlik == 0 and t in ("(", "=", "{", "[", ";", ":"):
            if t == ":" :
                return None
            if onceki and _KIMLIK.fullmatch(onceki) and onceki not in _ANAHTAR and k >= 1:
                # "operator" ve nitelikli adlar (A::b) dosya içi ad değildir
                if k >= 2 and s[k - 2] == "::":
                    return None
                if k == 1 and t == "(":
                    return None  # makro çağrısı: Q_DECLARE_METATYPE(...)
                return onceki
            return None
        onceki = t
    return None


def adlar(yol):
    """(dosya içi adlar, ad alanı düzeyindeki açık adlar) kümesi."""
    metin = _temizle(pathlib.Path(yol).read_text(encoding="utf-8", errors="replace"))
    simgeler = _SIMGE.findall(metin)
    yerel, acik = set(), set()
    # Kapsam yığını: "adsiz", "ad_alani", "diger"
    yigin = []
    deyim = []
    parantez = 0

    def ad_alaninda():
        return "diger" not in yigin and "sinif" not in yigin

    i = 0
    while i < len(simgeler):
        t = simgeler[i]
        if t in ("(", "["):
            parantez += 1
        elif t in (")", "]"):
            parantez = max(0, parantez - 1)
        if t == "{" and parantez == 0:
            if ad_alaninda():
                if deyim and deyim[0] == "namespace" or (len(deyim) > 1 and deyim[:2] == ["inline", "namespace"]):
                    adli = any(_KIMLIK.fullmatch(x) and x not in ("namespace", "inline") for x in deyim)
                    yigin.append("ad_alani" if adli else "adsiz")
                    deyim = []
                    i += 1
                    continue
                if deyim[:2] == ["extern", '""'] or deyim == ["extern", '""']:
                    yigin.append("ad_alani")
                    deyim = []
                    i += 1
                    continue
                ad = _bildirilen_ad(deyim + ["{"])
                if ad:
                    (yerel if ("adsiz" in yigin or "static" in deyim) else acik).add(ad)
                # Sınıf gövdesi ';' ile biter, işlev gövdesi bitmez: ikisi de "diger" kapsam.
                yigin.append("diger" if deyim and deyim[0] not in ("struct", "class", "union", "enum") else "sinif")
                deyim = []
            else:
                yigin.append("diger")
        elif t == "}" and parantez == 0:
            if yigin:
                kapanan = yigin.pop()
                if ad_alaninda() and kapanan in ("diger", "adsiz", "ad_alani"):
                    deyim = []
                    if kapanan == "diger" and i + 1 < len(simgeler) and simgeler[i + 1] == ";":
                        i += 1  # değişken ilklendiricisinin sonu
        elif t == ";" and parantez == 0 and ad_alaninda():
            ad = _bildirilen_ad(deyim + [";"])
            if ad:
                (yerel if ("adsiz" in yigin or "static" in deyim) else acik).add(ad)
            deyim = []
        elif ad_alaninda() and parantez == 0 or ad_alaninda():
            deyim.append(t)
        i += 1
    return yerel, acik


def hedefler(yapi):
    """Hedef adı -> (kaynaklar); derleme komutlarındaki (compile_commands.json) toplu birimlerden.

    Klasörde CMake'in bıraktığı eski birimler (bir hedefin birim sayısı azalınca silinmeyenler)
    artık derlenmez: yalnız komutlarda geçen birimler okunur."""
    komutlar = pathlib.Path(yapi) / "compile_commands.json"
    if not komutlar.is_file():
        return {}
    sonuc = collections.defaultdict(set)
    for komut in json.loads(komutlar.read_text(encoding="utf-8")):
        birim = pathlib.Path(komut["directory"]) / komut["file"]
        if not re.fullmatch(r"unity_\d+_cxx\.cxx", birim.name) or birim.parent.name != "Unity":
            continue
        hedef = birim.parent.parent.name.removesuffix(".dir")
        for satir in birim.read_text(encoding="utf-8", errors="replace").splitlines():
            m = re.match(r'#include "(.+)"', satir)
            if m:
                sonuc[hedef].add(m.group(1))
    return sonuc


def main():
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    tum = hedefler(sys.argv[1])
    if not tum:
        print("Toplu birim dosyası bulunamadı (toplu derleme kapalı mı?).", file=sys.stderr)
        return 0
    bulgu = 0
    onbellek = {}
    for hedef in sorted(tum):
        kaynaklar = sorted(tum[hedef])
        yerel_adlar = collections.defaultdict(list)
        for k in kaynaklar:
            if k not in onbellek:
                onbellek[k] = adlar(k)
            for ad in onbellek[k][0]:
                yerel_adlar[ad].append(k)
        # Hedefin kaynaklarının klasörlerindeki başlıkların açık adları
        acik = collections.defaultdict(list)
        klasorler = {str(pathlib.Path(k).parent) for k in kaynaklar}
        for klasor in sorted(klasorler):
            for baslik in sorted(pathlib.Path(klasor).glob("*.h")):
                b = str(baslik)
                if b not in onbellek:
                    onbellek[b] = adlar(b)
                for ad in onbellek[b][1]:
                    acik[ad].append(b)
        for ad in sorted(yerel_adlar):
            if ad in _ASIRI_YUKLENEN:
                continue
            yerler = yerel_adlar[ad]
            if len(yerler) > 1:
                bulgu += 1
                print(f"{hedef}: {ad}: " + ", ".join(yerler))
            elif ad in acik:
                # Kaynağın kendi eklediği başlıktaki ad zaten aynı birimdedir.
                eklenenler = set(re.findall(r'#include\s*["<](?:.*/)?([^/">]+)[">]',
                                            pathlib.Path(yerler[0]).read_text(encoding="utf-8")))
                disaridan = [b for b in acik[ad] if pathlib.Path(b).name not in eklenenler]
                if disaridan:
                    bulgu += 1
                    print(f"{hedef}: {ad}: {yerler[0]} (açık ad: {', '.join(disaridan)})")
    if bulgu:
        print(f"{bulgu} dosya içi ad bir hedefte birden çok kez tanımlı.", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
