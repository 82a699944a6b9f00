#!/usr/bin/env python3
"""Katman denetimleri ekilen hatalarla: örnek ağacın (katman_ornegi/, uygulamanın kitaplıklarıyla
aynı CMake işlevi) kopyasına alt katmandan üst katmana üç yol açılır; her biri bir denetime
takılır, hatasız kopya hepsinden geçer.

  (b) hiçbir kaynağın eklemediği alt katman başlığında üst katman #include'u: yapı bozulur
      (başlık kendi biriminde önişlenir);
  (a) "../" ile ağacın dışına çıkan #include: derlenir, `katmanlar.py icerme` reddeder;
  (c) bildirimle yapılan üst katman çağrısı: durağan arşivler bağlanır, `katmanlar.py semboller`
      reddeder.

  python3 tests/betikler/katmanlar_test.py [cmake]
"""
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile
import unittest

KOK = pathlib.Path(__file__).resolve().parents[2]
ORNEK = pathlib.Path(__file__).resolve().parent / "katman_ornegi"
BETIK = KOK / "scripts" / "katmanlar.py"
CMAKE = "cmake"


class KatmanDenetimleri(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls._gecici = tempfile.TemporaryDirectory()

    @classmethod
    def tearDownClass(cls):
        cls._gecici.cleanup()

    def kopya(self, ad, ekler):
        """Örneğin kopyası; ekler: göreli yol -> sonuna eklenecek satırlar."""
        hedef = pathlib.Path(self._gecici.name) / ad
        shutil.copytree(ORNEK, hedef)
        for yol, satirlar in ekler.items():
            with open(hedef / yol, "a", encoding="utf-8") as f:
                f.write(satirlar)
        return hedef

    def derle(self, klasor):
        yapi = klasor / "yapi"
        ortam = dict(os.environ, CMAKE_BUILD_PARALLEL_LEVEL="2")
        ayar = subprocess.run([CMAKE, "-S", klasor, "-B", yapi, "-G", "Ninja",
                               f"-DLORBEK_KOK={KOK}"], capture_output=True, text=True, env=ortam)
        self.assertEqual(ayar.returncode, 0, ayar.stdout + ayar.stderr)
        yapim = subprocess.run([CMAKE, "--build", yapi], capture_output=True, text=True,
                               env=ortam)
        return yapim.returncode, yapim.stdout + yapim.stderr

    def denetle(self, *arguman):
        sonuc = subprocess.run([sys.executable, BETIK, *map(str, arguman)], capture_output=True,
                               text=True)
        return sonuc.returncode, sonuc.stdout

    def test_hatasiz_agac_gecer(self):
        klasor = self.kopya("hatasiz", {})
        kod, cikti = self.derle(klasor)
        self.assertEqual(kod, 0, cikti)
        self.assertEqual(self.denetle("icerme", klasor), (0, ""))
        self.assertEqual(self.denetle("semboller", klasor / "yapi" / "katmanlar.json"), (0, ""))

    def test_eklenmeyen_baslikta_ust_katman_yapiyi_bozar(self):
        klasor = self.kopya("baslik", {"uygulama/alt/yalniz.h": '#include "ust/ust.h"\n'})
        kod, cikti = self.derle(klasor)
        self.assertNotEqual(kod, 0, cikti)
        self.assertIn("alt/yalniz.h", cikti)
        self.assertIn("ust/ust.h", cikti)

    def test_ust_dizin_icermesi_ve_bildirimle_cagri_reddedilir(self):
        klasor = self.kopya("delikler", {
            "uygulama/alt/yalniz.h": '#include "../ust/ust.h"\n',
            "uygulama/alt/alt.cpp": "int ustDeger();\nint altUst() { return ustDeger(); }\n",
        })
        # İkisi de derleyiciden geçer: delik budur.
        kod, cikti = self.derle(klasor)
        self.assertEqual(kod, 0, cikti)
        kod, cikti = self.denetle("icerme", klasor)
        self.assertEqual(kod, 1)
        self.assertEqual(cikti, 'uygulama/alt/yalniz.h:7: #include "../ust/ust.h"\n')
        kod, cikti = self.denetle("semboller", klasor / "yapi" / "katmanlar.json")
        self.assertEqual(kod, 1)
        self.assertEqual(cikti, "ornek_alt: ustDeger() (ornek_ust tanımlıyor)\n")


if __name__ == "__main__":
    if len(sys.argv) > 1 and not sys.argv[1].startswith("-"):
        CMAKE = sys.argv.pop(1)
    unittest.main()
