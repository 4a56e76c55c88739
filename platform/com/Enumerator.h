#pragma once
// The enumerator a collection hands out at DISPID_NEWENUM: IEnumVARIANT over the items the collection held
// when it was asked. Clones share the items.

#include <cstddef>
#include <memory>
#include <vector>

#include "com/Object.h"
#include "com/Var.h"

namespace com {

class VariantEnumerator final : public Object<VariantEnumerator, IEnumVARIANT> {
 public:
  explicit VariantEnumerator(std::vector<Var> items)
      : items_(std::make_shared<const std::vector<Var>>(std::move(items))) {}

  HRESULT Next(std::uint32_t count, VARIANT* items, std::uint32_t* fetched) override;
  HRESULT Skip(std::uint32_t count) override;
  HRESULT Reset() override;
  HRESULT Clone(IEnumVARIANT** copy) override;

 private:
  VariantEnumerator(std::shared_ptr<const std::vector<Var>> items, std::size_t position)
      : items_(std::move(items)), position_(position) {}

  std::shared_ptr<const std::vector<Var>> items_;
  std::size_t position_ = 0;
};

}  // namespace com
