#pragma once

#include "eklenti_kaydedici.h"
#include "kanallar/url_acici_kanali.h"

namespace lorbek {

// Adresleri sistemin varsayılan uygulamasıyla açar. Dosya yolları ve başka şemalar açılmaz:
// adresler dışarıdan (hizmetten, web panelinden) gelir.
class UrlAciciEklentisi : public UrlAciciKanali {
  public:
    QCoro::Task<bool> ac(QString adres) override;
};

// Eklentiyi "url_acici" adıyla kaydeder ve kanallarını ekler.
void urlAciciKaydet(EklentiKaydedici& kaydedici);

}  // namespace lorbek
