#pragma once
// Termal fiş yazıcılarının ESC/POS bayt akışı: başlatma, karakter tablosu, 48 sütunluk satırlar,
// besleme ve kesme. Ağ ve Bluetooth yazıcıları aynı baytları gönderir. Sütunlar bayt değil
// karakter sayılır; her karakter tek bayta kodlanır.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "belge/fis_belgesi.h"
#include "yazdirma/yazici_ayari.h"

namespace lorbek {

// 80 mm rulonun standart yazı tipindeki genişliği.
inline constexpr int kFisSutunu = 48;

// Belgenin tam bayt akışı. Veriden gelen metinlerdeki denetim karakterleri yazıcıya komut olarak
// gitmez, "?" basılır. Okunamayan bir tutar BicimHatasi'dır.
QByteArray fisEscPos(const FisBelgesi& belge, KodSayfasi kodSayfasi);

// Metni en çok `genislik` karakterlik satırlara kırar: satır sonları paragraf ayırır, sözcükler
// boşluk dizilerinde ayrılır, sığmayan sözcük parçalanır; boş paragraf tek boş satırdır.
QStringList satirKir(const QString& metin, int genislik);

// Sol/sağ çifti: sol metin sağ metne yer kalacak biçimde kırılır, son satırda sağ metin sağa
// yaslanır. Sağ metin 39 karakterden uzunsa sol metin kırılmaz; genişliği aşan parça kesilmez,
// sağ metin hemen ardından gelir (satırdan uzun sağ metinde de).
QStringList solSag(const QString& sol, const QString& sag);

}  // namespace lorbek
