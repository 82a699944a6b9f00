// Asistanı ve uygulamayı yöneten kısa komutlar: yardım, tekrar, eşitleme, son kaydı iptal,
// vazgeçme, bekleyen ve reddedilen kayıtlar, sepet ve ekran açma. Katalog aranmaz.
#include "ses/cozum.h"

namespace lorbek::cozum {

bool Cozum::yardimMi() const {
    if (onek({u"yardım"})) return true;
    for (const QStringView i :
         {u"ne diyebilirim", u"neler diyebilirim", u"ne yapabilirsin", u"neler yapabilirsin",
          u"ne yapabilirim", u"komutlar", u"örnek komutlar"}) {
        if (ifade(i)) return true;
    }
    return false;
}

bool Cozum::tekrarMi() const {
    return onek({u"tekrar"}) || ifade(u"bir daha söyle") || ifade(u"ne dedin") ||
           ifade(u"anlamadım");
}

// Words form the outer loop, so the first spoken word that fits some row decides: "kasa satış"
// gives kasa although the satis row stands higher. Without a match the result is nullopt.
std::optional<EkranHedefi> Cozum::hedef() const {
    // Bir sözcük için satırlar yukarıdan aşağı denenir; ödeme ve tahsilat aynı ekrandadır.
    for (const QString& w : d_) {
        if (onekli(w, {u"satış", u"sepet"})) return EkranHedefi::satis;
        if (onekli(w, {u"tahsilat", u"ödeme"})) return EkranHedefi::tahsilat;
        if (onekli(w, {u"gider", u"masraf"})) return EkranHedefi::gider;
        if (onekli(w, {u"liste", u"cariler", u"ürünler", u"müşteriler"}))
            return EkranHedefi::listeler;
        if (onekli(w, {u"kasa"})) return EkranHedefi::kasa;
        if (onekli(w, {u"kayıt", u"kayd"})) return EkranHedefi::kayitlar;
        if (onekli(w, {u"ayar"})) return EkranHedefi::ayarlar;
    }
    return std::nullopt;
}

CozumSonucuPtr Cozum::gezinme() {
    if (yardimMi()) return YardimNiyeti::sabit();
    if (tekrarMi()) return TekrarlaNiyeti::sabit();
    if (onek({u"eşitle", u"senkron"})) return EsitleNiyeti::sabit();
    // Three parts must meet: "son", a record word and a cancelling verb. The test has to stand
    // before the vazgeç test, since "iptal son kayıt" has 3 words and begins with "iptal", so that
    // test would take it.
    if (var(kume({u"son"})) &&
        onek({u"kayd", u"kayıt", u"işlem", u"satış", u"fiş", u"tahsilat", u"gider", u"ödeme"}) &&
        (onek({u"iptal"}) || var(kume({u"sil"})) || ifade(u"geri al"))) {
        return SonKaydiIptalNiyeti::sabit();
    }
    // Limited to short commands, so that a longer sentence with these words is left to the rules
    // below. d_ must hold at least one word, because a length of 0 also passes boy() <= 3 and
    // front() is then read.
    if (boy() <= 3 && (onek({u"vazgeç"}) || d_.front() == u"iptal" ||
                       (boy() == 1 && d_.front() == u"dur") || ifade(u"boş ver"))) {
        return VazgecNiyeti::sabit();
    }
    if (onek({u"bekleyen", u"beklemede", u"bekliyor"}) || ifade(u"gönderilmeyen") ||
        ifade(u"gönderilmemiş")) {
        return BekleyenKayitlarNiyeti::sabit();
    }
    if (onek({u"redd"}) || var(kume({u"ret", u"red", u"retler"})) || ifade(u"kabul edilmeyen")) {
        return ReddedilenKayitlarNiyeti::sabit();
    }
    const bool sepet = onek({u"sepet"});
    if (sepet && (onek({u"boşalt", u"temizle", u"sıfırla"}) || var(kume({u"sil"})))) {
        return SepetTemizleNiyeti::sabit();
    }
    if (sepet && (soru() || onek({u"toplam"}))) return SepetToplamNiyeti::sabit();
    // A bare "toplam" means the basket in at most 4 words, and just when no date, sale, expense,
    // summary or balance word points to another total.
    if (!onek({u"satış", u"gider", u"özet", u"ciro", u"hasılat"}) && !tarihVar_ && boy() <= 4 &&
        onek({u"toplam"}) && !onek({u"borc", u"borç", u"bakiye", u"alacak", u"kasa"})) {
        return SepetToplamNiyeti::sabit();
    }
    if (onek({u"tuttu"}) && soru()) return SepetToplamNiyeti::sabit();
    // A spoken amount keeps screen opening out. "ödemeye geç" is left alone because satis() treats
    // it as a finishing phrase; otherwise "ödeme" and "geç" would open tahsilat.
    if (const auto h = hedef(); h && !tutar_ && !ifade(u"ödemeye geç")) {
        static const Kume acma =
            kume({u"aç", u"git", u"geç", u"dön", u"göster", u"gidelim", u"açın"});
        if (var(acma) || onek({u"ekran"}) || boy() == 1) return std::make_shared<EkranAcNiyeti>(*h);
    }
    return nullptr;
}

}  // namespace lorbek::cozum
