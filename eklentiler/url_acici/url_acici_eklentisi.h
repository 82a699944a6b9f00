#pragma once

#include "eklenti_kaydedici.h"
#include "kanallar/url_acici_kanali.h"

namespace lorbek {

// Adresleri sistemin varsayılan uygulamasıyla açar. Adresler dışarıdan (hizmetten, web
// panelinden) gelir: dosya adresleri ve başka şemalar açılmaz. Yerel dosyalar yalnız dosyaAc ile,
// mutlak yolla, var olan klasör ya da belge türündeki dosya olarak açılır.
class UrlAciciEklentisi : public UrlAciciKanali {
  public:
    QCoro::Task<bool> ac(QString adres) override;
    QCoro::Task<bool> dosyaAc(QString yol) override;
};

// Eklentiyi "url_acici" adıyla kaydeder ve kanallarını ekler.
void urlAciciKaydet(EklentiKaydedici& kaydedici);

}  // namespace lorbek
