// The quote panel's order: a non-dialog feature the host hands orders to; it sends each through
// the quote panel's trading client and waits for the answer.
#pragma once

#include "addin/core/features.h"
#include "addin/core/portref.h"

class CPKJY : public CFeatureObject, public IQuoteOrderFeature {
 public:
  CPKJY() = default;
  virtual ~CPKJY() = default;

  // CFeatureObject
  void BindHost(const CAddinPortRef& binding) override { m_binding = binding; }
  void* AsNonDialog() override { return static_cast<IQuoteOrderFeature*>(this); }
  void Discard() override { delete this; }
  virtual const FeatureClassInfo* ClassInfo() const;

  // IQuoteOrderFeature
  void* Self() override { return this; }
  IFeatureEntry* GetEntry() override { return m_binding.entry; }
  void SetEntry(IFeatureEntry* entry) override { m_binding.entry = entry; }
  void Destroy() override;
  void* GetInterface(int selector) override {
    return selector == 0 ? static_cast<IQuoteOrderFeature*>(this) : nullptr;
  }
  int AttachHost() override;
  void Reserved7() override {}
  void Reserved8() override {}
  void Reserved9(void*) override {}
  void Reserved10(void*) override {}
  void Reserved11(void*) override {}
  void Reserved12(void*) override {}
  void Reserved13(void*) override {}
  void Reserved14(void*) override {}
  void Reserved15(void*) override {}
  void Reserved16(void*) override {}
  void Reserved17(void*) override {}
  void Reserved18(void*) override {}
  void Reserved19(void*) override {}
  void Reserved20(void*) override {}
  void Reserved21(void*) override {}
  void Reserved22(void*) override {}
  void Reserved23(void*) override {}
  void Reserved24(void*, void*) override {}
  int Reserved25(void*, void*, void*, void*, void*) override { return 0; }
  int PlaceOrder(const QuoteOrderRecord* order, void*, QuoteOrderResult* result,
                 int* resultLength, void*) override;

  // How long PlaceOrder waits for the answer.
  static constexpr DWORD kWaitMs = 10000;

 private:
  CAddinPortRef m_binding;
};

// The price kind of the quote panel (1 to 4) as field 166; anything else 0.
int QuotePriceKind(int kind);

CFeatureObject* CreatePKJY();
