// Kaynaksız kitaplık hedefi olmasın diye boş çeviri birimi.
