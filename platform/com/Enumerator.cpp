/*
 * Walks a constant list of variants, each enumerator with a position of its own. Next and Skip
 * move that position forward, stopping at the end; Reset returns it to the start, and Clone passes
 * it on to a new enumerator that then moves independently.
 */
#include "Enumerator.h"

#include <algorithm>
#include <new>

#include "com/Api.h"

namespace com {

HRESULT VariantEnumerator::Next(std::uint32_t count, VARIANT* items, std::uint32_t* fetched) {
  if (fetched) *fetched = 0;
  if (count > 0 && !items) return E_POINTER;
  std::uint32_t done = 0;
  for (; done < count && position_ < items_->size(); ++done, ++position_) {
    // Overwrites the slot without releasing its old content, so the caller passes empty ones.
    items[done] = VARIANT{};
    if (const HRESULT hr = fvcom_variant_copy(&items[done], &(*items_)[position_].get()); FAILED(hr)) {
      // A failed copy hands out nothing: earlier copies are cleared and fetched stays 0.
      for (std::uint32_t i = 0; i < done; ++i) fvcom_variant_clear(&items[i]);
      return hr;
    }
  }
  if (fetched) *fetched = done;
  return done == count ? S_OK : S_FALSE;
}

HRESULT VariantEnumerator::Skip(std::uint32_t count) {
  // With 5 items and position 3, Skip(4) stops at 5 and answers S_FALSE.
  const std::size_t left = items_->size() - position_;
  position_ += std::min<std::size_t>(count, left);
  return count <= left ? S_OK : S_FALSE;
}

HRESULT VariantEnumerator::Reset() {
  position_ = 0;
  return S_OK;
}

HRESULT VariantEnumerator::Clone(IEnumVARIANT** copy) {
  if (!copy) return E_POINTER;
  *copy = nullptr;
  try {
    *copy = Ptr<IEnumVARIANT>(new VariantEnumerator(items_, position_)).detach();
    return S_OK;
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
}

}  // namespace com
