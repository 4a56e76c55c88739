#pragma once
// What a client of components uses: creation by class identifier and late-bound calls by name, with every
// failure raised as the rt::Error the component raised (same number, source and description).

#include <initializer_list>
#include <span>
#include <string_view>
#include <vector>

#include "com/Api.h"
#include "com/Errors.h"
#include "com/Ptr.h"
#include "runtime/Variant.h"

namespace com {

// A new object of the registered class, through its interface I. 429 "ActiveX component can't create
// object" when the class is not registered, its library cannot be loaded or it is not creatable; 430 when
// the object lacks I; the component's own error when creating the object failed there.
template <class I>
Ptr<I> createInstance(const CLSID& clsid) {
  Ptr<I> object;
  check(fvcom_create_instance(&clsid, &I::iid, object.outVoid()));
  return object;
}

// The DISPID of a member (name without regard to case); 438 when the object has no such member.
DISPID dispidOf(IDispatch* object, std::string_view name);
// A late-bound call with arguments by value in declared order; the result (Empty when there is none).
// 91 for a null object; 438 for an unknown member or a kind it does not serve, 450 for a wrong argument
// count, 13 for an argument of the wrong type; the member's own error as it raised it.
rt::Variant invoke(IDispatch* object, DISPID id, std::uint16_t flags, std::span<const rt::Variant> arguments = {});

// obj.Name(arguments...) where the client cannot tell a method from a property read.
rt::Variant call(IDispatch* object, std::string_view name, std::initializer_list<rt::Variant> arguments = {});
// x = obj.Name(indices...)
rt::Variant get(IDispatch* object, std::string_view name, std::initializer_list<rt::Variant> indices = {});
// obj.Name = value
void put(IDispatch* object, std::string_view name, const rt::Variant& value);
// The items of a collection, through its enumerator at DISPID_NEWENUM (For Each).
std::vector<rt::Variant> enumerate(IDispatch* collection);

}  // namespace com
