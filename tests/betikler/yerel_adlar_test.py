#!/usr/bin/env python3
"""scripts/yerel_adlar.py: toplu birimler derleme komutlarından okunur (klasörde kalmış eski birim
okunmaz) ve nitelikli dosya içi adlar ([[maybe_unused]], __attribute__) da sayılır."""
import contextlib
import io
import json
import pathlib
import sys
import tempfile
import unittest

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "scripts"))
import yerel_adlar  # noqa: E402


class YerelAdlar(unittest.TestCase):
    def setUp(self):
        self._gecici = tempfile.TemporaryDirectory()
        self.kok = pathlib.Path(self._gecici.name)
        (self.kok / "kaynak").mkdir()
        self.birimler = self.kok / "yapi" / "hedef" / "CMakeFiles" / "ornek.dir" / "Unity"
        self.birimler.mkdir(parents=True)

    def tearDown(self):
        self._gecici.cleanup()

    def kaynak(self, ad, metin):
        yol = self.kok / "kaynak" / ad
        yol.write_text(metin, encoding="utf-8")
        return yol

    def birim(self, no, kaynaklar, komutta=True):
        yol = self.birimler / f"unity_{no}_cxx.cxx"
        yol.write_text("".join(f'#include "{k}"\n' for k in kaynaklar), encoding="utf-8")
        if komutta:
            self.komutlar.append({"directory": str(self.kok / "yapi" / "hedef"),
                                  "file": str(yol), "output": f"unity_{no}.o"})
        return yol

    def calistir(self):
        (self.kok / "yapi" / "compile_commands.json").write_text(json.dumps(self.komutlar))
        cikti, hata = io.StringIO(), io.StringIO()
        sys.argv = ["yerel_adlar.py", str(self.kok / "yapi")]
        with contextlib.redirect_stdout(cikti), contextlib.redirect_stderr(hata):
            kod = yerel_adlar.main()
        return kod, cikti.getvalue()

    komutlar = None

    def test_birimler_ve_nitelikli_adlar(self):
        durumlar = [
            # (ad, a.cpp, b.cpp, beklenen çıkış kodu)
            ("ayrı adlar", "namespace { int bir() { return 1; } }\n",
             "namespace { int iki() { return 2; } }\n", 0),
            ("aynı ad", "namespace { int ortak() { return 1; } }\n",
             "namespace { int ortak() { return 2; } }\n", 1),
            ("nitelikli işlev", "namespace {\n[[maybe_unused]] int ortak() { return 1; }\n}\n",
             "namespace { int ortak() { return 2; } }\n", 1),
            ("nitelikli static değişken",
             "[[maybe_unused]] static constexpr int ortak = 1;\n",
             "static int ortak = 2;\n", 1),
            ("gnu niteliği", "namespace { __attribute__((unused)) int ortak() { return 1; } }\n",
             "namespace { int ortak() { return 2; } }\n", 1),
            ("niteliğin içindeki ad sayılmaz",
             "namespace { [[deprecated(\"ortak\")]] int bir() { return 1; } }\n",
             "namespace { int ortak() { return 2; } }\n", 0),
        ]
        for ad, a, b, kod in durumlar:
            with self.subTest(ad):
                self.komutlar = []
                a_yolu = self.kaynak("a.cpp", a)
                b_yolu = self.kaynak("b.cpp", b)
                self.birim(0, [a_yolu, b_yolu])
                # Birim sayısı azalınca CMake'in bıraktığı eski birim: artık olmayan bir kaynağı
                # ekler, derlenmez.
                self.birim(1, [self.kok / "kaynak" / "silinen.cpp"], komutta=False)
                sonuc, cikti = self.calistir()
                self.assertEqual(sonuc, kod, cikti)
                if kod:
                    self.assertIn("ornek: ortak:", cikti)


if __name__ == "__main__":
    unittest.main()
