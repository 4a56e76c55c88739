/*
 * Clears and copies automation variants according to who owns their content. Strings are
 * duplicated and freed, objects are counted with AddRef and Release, and plain numbers are copied
 * as they are. Copying uses the clear function to drop the target's old value, so the target must
 * be initialized beforehand.
 */
#include "com/Api.h"

namespace com {

void fvcom_variant_clear(VARIANT* v) {
  if (!v) return;
  switch (v->vt) {
    case VT_BSTR: fvcom_string_free(v->bstrVal); break;
    case VT_DISPATCH:
      if (v->pdispVal) v->pdispVal->Release();
      break;
    case VT_UNKNOWN:
      if (v->punkVal) v->punkVal->Release();
      break;
    default: break;  // numbers own nothing, nor does a by-reference variant
  }
  *v = VARIANT{};
}

HRESULT fvcom_variant_copy(VARIANT* target, const VARIANT* source) {
  if (!target || !source) return E_POINTER;
  if (target == source) return S_OK;
  VARIANT copy = *source;
  switch (source->vt) {
    case VT_BSTR:
      if (source->bstrVal) {
        copy.bstrVal = fvcom_string_alloc(reinterpret_cast<const char*>(source->bstrVal),
                                          fvcom_string_length(source->bstrVal));
        if (!copy.bstrVal) {
          // Running out of memory leaves the target Empty, whereas an unsupported kind below
          // leaves it unchanged.
          fvcom_variant_clear(target);
          return E_OUTOFMEMORY;
        }
      }
      break;
    case VT_DISPATCH:
    case VT_UNKNOWN:
      if (source->punkVal) source->punkVal->AddRef();
      break;
    case VT_EMPTY:
    case VT_NULL:
    case VT_I2:
    case VT_I4:
    case VT_R4:
    case VT_R8:
    case VT_DATE:
    case VT_ERROR:
    case VT_BOOL: break;
    default:
      // A by-reference variant is copied as a bare pointer, so both variants then refer to the
      // same storage.
      if (!(source->vt & VT_BYREF)) return DISP_E_BADVARTYPE;
  }
  // The old value goes only after the new reference is taken. If both variants hold the same
  // object, releasing first could destroy it.
  fvcom_variant_clear(target);
  *target = copy;
  return S_OK;
}

}  // namespace com
