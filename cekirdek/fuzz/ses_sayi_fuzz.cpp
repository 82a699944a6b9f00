// Sayı ve tutar okuma: her metin bir okuma ya da "yok" verir; çökme, asılma yok.
#include <QStringList>

#include "hatalar.h"
#include "ses/metin_normal.h"
#include "ses/okunus.h"
#include "ses/sayi_okuma.h"
#include "ses_fuzz_ortak.h"

using namespace lorbek;

namespace {

void oku(const QStringList& w) {
    for (qsizetype i = 0; i <= w.size(); ++i) {
        if (const auto o = SayiOkuma::oku(w, i)) {
            if (o->sozcukSayisi < 1 || i + o->sozcukSayisi > w.size()) __builtin_trap();
            if (o->deger.isNegative()) __builtin_trap();
            (void)SayiOkuma::miktarMetni(o->deger);
            try {
                (void)miktarOkunus(o->deger);
            } catch (const ArgumanHatasi&) {  // 10^21 ve üstü okunmaz
            }
        }
        if (const auto t = SayiOkuma::tutarOku(w, i)) {
            if (t->sozcukSayisi < 1 || i + t->sozcukSayisi > w.size()) __builtin_trap();
            if (t->sinirAsildi == t->tutar.has_value()) __builtin_trap();
            if (t->tutar && Dec(*t->tutar).isGreaterThan(SayiOkuma::enCokTutar())) __builtin_trap();
        }
        (void)SayiOkuma::liraSozcugu(w, i);
        if (i < w.size()) {
            (void)SayiOkuma::sayiMi(w[i]);
            (void)SayiOkuma::rakamCoz(w[i]);
            (void)SayiOkuma::bitisikBol(w[i]);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* veri, std::size_t boy) {
    const QString metin = sesFuzzMetni(veri, boy);
    oku(sozcukler(metin));
    // Ayrıştırıcıdan geçmemiş sözcükler de (büyük harf, denetim karakterleri) güvenle okunmalı.
    oku(metin.split(u' '));
    return 0;
}
